// The statistics' tables as text.

#include "data/TabelasEstatisticas.h"

#include <QLocale>

namespace estatisticas {

namespace {

QString data(const QDate &dia)
{
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QList<QStringList> Tabela::ParaCsv() const
{
    // Appending a list to a list of lists adds its rows one by one, so the titles become row 0 and
    // the data rows follow at the same level.
    QList<QStringList> csv;
    csv << titulos;
    csv << linhas;
    return csv;
}

const QStringList &NomesDiasDaSemana()
{
    // Built on the first call and shared afterwards, which is why a reference can be returned. The
    // order has to match the first index of e.ocupacao, because TabelaOcupacao puts these names
    // above its columns by position alone.
    static const QStringList nomes = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                      QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                      QStringLiteral("Sábado")};
    return nomes;
}

QString NomeDoTipo(const QString &tipo)
{
    return tipo.isEmpty() ? QStringLiteral("(sem categoria)") : tipo;
}

QString Percentual(int parte, int todo)
{
    // Nothing to divide by: the cell stays blank instead of showing a share of zero.
    if (todo <= 0)
        return QString();
    // Rounded half up on the integer tenths, so the text never depends on binary fractions.
    const qint64 decimos = (static_cast<qint64>(parte) * 2000 + todo) / (2 * static_cast<qint64>(todo));
    // For 2 of 3 the tenths are (4000 + 3) / 6 = 667, written as "66,7".
    return QStringLiteral("%1,%2").arg(decimos / 10).arg(decimos % 10);
}

QString NomeDaFaixa(const FaixaDeEspera &f)
{
    // A negative upper limit marks the band that has no end.
    if (f.ateMinutos < 0)
        return QStringLiteral("%1 ou mais").arg(f.deMinutos);
    return QStringLiteral("%1–%2").arg(f.deMinutos).arg(f.ateMinutos);
}

Tabela TabelaOcupacao(const Estatisticas &e)
{
    Tabela t;
    t.titulos << QStringLiteral("Hora") << NomesDiasDaSemana();
    for (int hora = 0; hora < kHorasDoDia; ++hora) {
        QStringList linha{QStringLiteral("%1:00").arg(hora, 2, 10, QLatin1Char('0'))};
        // The array is indexed by weekday first, while the table has a line per hour, so the day
        // varies in the inner loop. The times are in milliseconds: 5400000 gives 90 minutes.
        for (int dia = 0; dia < kDiasDaSemana; ++dia)
            linha << QString::number(e.ocupacao[static_cast<size_t>(dia)][static_cast<size_t>(hora)] / 60000);
        t.linhas << linha;
    }
    return t;
}

Tabela TabelaJogosPorDia(const Estatisticas &e)
{
    Tabela t;
    t.titulos << QStringLiteral("Dia");
    for (const QString &tipo : e.tipos)
        t.titulos << NomeDoTipo(tipo);
    t.titulos << QStringLiteral("Total");
    for (const JogosDoDia &j : e.jogosPorDia) {
        QStringList linha{data(j.dia)};
        // Walks the kinds in the same order as the titles, so each number falls under its own
        // column. A kind with no games that day yields 0, which keeps the line as long as the
        // titles.
        for (const QString &tipo : e.tipos)
            linha << QString::number(j.porTipo.value(tipo));
        linha << QString::number(j.total);
        t.linhas << linha;
    }
    return t;
}

Tabela TabelaEsperaPorDia(const Estatisticas &e)
{
    Tabela t;
    t.titulos << QStringLiteral("Dia") << QStringLiteral("Entradas") << QStringLiteral("Mediana (min)")
              << QStringLiteral("Percentil 90 (min)");
    for (const EsperaDoDia &d : e.esperaPorDia)
        t.linhas << QStringList{data(d.dia), QString::number(d.entradas), QString::number(d.mediana),
                                QString::number(d.percentil90)};
    return t;
}

Tabela TabelaDistribuicaoEspera(const Estatisticas &e)
{
    Tabela t;
    t.titulos << QStringLiteral("Espera (min)") << QStringLiteral("Entradas") << QStringLiteral("%");
    // Each share is taken of all entries with a wait and rounded by itself, so the column may not
    // add up to exactly 100,0.
    for (const FaixaDeEspera &f : e.distribuicaoEspera)
        t.linhas << QStringList{NomeDaFaixa(f), QString::number(f.entradas), Percentual(f.entradas, e.entradasComEspera)};
    return t;
}

Tabela TabelaTempoExcedido(const Estatisticas &e)
{
    Tabela t;
    t.titulos << QStringLiteral("Categoria") << QStringLiteral("Jogos com limite") << QStringLiteral("Acima do limite")
              << QStringLiteral("%");
    int comLimite = 0;
    int excedidos = 0;
    for (const ExcessoDoTipo &x : e.excessoPorTipo) {
        t.linhas << QStringList{NomeDoTipo(x.tipo), QString::number(x.comLimite), QString::number(x.excedidos),
                                Percentual(x.excedidos, x.comLimite)};
        comLimite += x.comLimite;
        excedidos += x.excedidos;
    }
    // The total's share comes from the summed counts, not from averaging the lines: 1 of 2 (50,0)
    // and 1 of 8 (12,5) give 2 of 10, "20,0". Without any limited game there is no total line.
    if (comLimite > 0)
        t.linhas << QStringList{QStringLiteral("Total"), QString::number(comLimite), QString::number(excedidos),
                                Percentual(excedidos, comLimite)};
    return t;
}

} // namespace estatisticas
