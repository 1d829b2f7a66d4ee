// The statistics' two aggregate statements and the sums over the groups they return.

#include "data/Estatisticas.h"

#include "data/LimitesTempoJogo.h"
#include "data/UDM.h"
#include "data/VigiaResposta.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <algorithm>
#include <future>

namespace estatisticas {

namespace sql {

// Each game once (its rows share location, court and start), with the clock hour it started
// and, when it finished after it started, the clock hour it finished; then grouped by those
// hours and its kind, so the court time of a group is the part in its first hour, the part
// in its last hour and whole hours in between.
QString JogosPorHora()
{
    return QStringLiteral(
        "with JOGOS as ("
        " select h.QUADRA, h.ENTRADA_QUADRA as INICIO, max(h.SAIDA_QUADRA) as FIM, max(h.CATEGORIA) as CATEGORIA,"
        " max(h.LIMITE_MINUTOS) as LIMITE"
        " from HISTORICO_FILA h"
        " where h.EVENTO = :evento and h.ENTRADA_QUADRA >= :de and h.ENTRADA_QUADRA < :ate"
        " group by h.QUADRA, h.ENTRADA_QUADRA),"
        " HORAS as ("
        " select INICIO, FIM, CATEGORIA, LIMITE,"
        " dateadd(extract(hour from INICIO) hour to cast(cast(INICIO as date) as timestamp)) as HORA_INICIO,"
        " case when FIM > INICIO then dateadd(extract(hour from FIM) hour to cast(cast(FIM as date) as timestamp)) end as HORA_FIM"
        " from JOGOS)"
        " select HORA_INICIO, HORA_FIM, CATEGORIA, count(*) as JOGOS,"
        " sum(case when LIMITE is not null and FIM is not null then 1 else 0 end) as COM_LIMITE,"
        " sum(case when LIMITE is not null and datediff(millisecond from INICIO to FIM) > LIMITE * 60000 then 1 else 0 end)"
        " as EXCEDIDOS,"
        " cast(sum(case when HORA_FIM is not null then"
        " datediff(millisecond from INICIO to minvalue(FIM, dateadd(1 hour to HORA_INICIO))) else 0 end) as bigint) as MS_PRIMEIRA,"
        " cast(sum(case when HORA_FIM > HORA_INICIO then datediff(millisecond from HORA_FIM to FIM) else 0 end) as bigint)"
        " as MS_ULTIMA"
        " from HORAS group by HORA_INICIO, HORA_FIM, CATEGORIA");
}

QString EsperasPorMinuto()
{
    return QStringLiteral(
        "select cast(ENTRADA_QUADRA as date) as DIA,"
        " cast(floor(maxvalue(0, datediff(millisecond from ENTRADA_FILA to ENTRADA_QUADRA)) / 60000) as integer) as MINUTOS,"
        " count(*) as ENTRADAS"
        " from HISTORICO_FILA"
        " where EVENTO = :evento and ENTRADA_QUADRA >= :de and ENTRADA_QUADRA < :ate and ENTRADA_FILA is not null"
        " group by 1, 2");
}

} // namespace sql

namespace {

constexpr qint64 kMsPorHora = 3600 * 1000;

int diaDaSemana(const QDate &dia)
{
    return dia.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
}

// A clock hour: the day and the hour of the day.
struct Hora {
    QDate dia;
    int hora = 0;
    static Hora de(const QDateTime &momento) { return {momento.date(), momento.time().hour()}; }
    bool antes(const Hora &outra) const { return dia < outra.dia || (dia == outra.dia && hora < outra.hora); }
    void avanca()
    {
        if (++hora == kHorasDoDia) {
            hora = 0;
            dia = dia.addDays(1);
        }
    }
};

void somaOcupacao(Estatisticas &e, const Hora &h, qint64 ms)
{
    e.ocupacao[static_cast<size_t>(diaDaSemana(h.dia))][static_cast<size_t>(h.hora)] += ms;
}

QStringList ordenaTipos(QStringList encontrados)
{
    QStringList tipos;
    for (const QString &tipo : TiposDeJogo())
        if (encontrados.removeAll(tipo) > 0)
            tipos << tipo;
    encontrados.sort();
    return tipos + encontrados;
}

void abre(TFDQueryLegado &q, const QString &texto, int evento, const QDate &de, const QDate &ate)
{
    q.setCommandtext(texto);
    q.ParamByName(QStringLiteral("evento")).AsInteger(evento);
    q.ParamByName(QStringLiteral("de")).AsDateTime(QDateTime(de, QTime(0, 0)));
    q.ParamByName(QStringLiteral("ate")).AsDateTime(QDateTime(ate.addDays(1), QTime(0, 0)));
    q.Open();
}

void leJogos(TFDQueryLegado &q, Estatisticas &e)
{
    QMap<QDate, QMap<QString, int>> porDia;
    QMap<QString, ExcessoDoTipo> excesso;
    for (q.First(); !q.Eof(); q.Next()) {
        const Hora inicio = Hora::de(q.Fields(0).AsDateTime());
        const QString tipo = q.Fields(2).AsString();
        const int jogos = q.Fields(3).AsInteger();
        porDia[inicio.dia][tipo] += jogos;
        e.jogos += jogos;
        ExcessoDoTipo &x = excesso[tipo];
        x.tipo = tipo;
        x.comLimite += q.Fields(4).AsInteger();
        x.excedidos += q.Fields(5).AsInteger();
        if (q.Fields(1).IsNull())
            continue; // still on court, or released before it started: no court time
        const Hora fim = Hora::de(q.Fields(1).AsDateTime());
        somaOcupacao(e, inicio, q.Fields(6).AsLargeInt());
        if (!inicio.antes(fim))
            continue;
        somaOcupacao(e, fim, q.Fields(7).AsLargeInt());
        Hora h = inicio;
        for (h.avanca(); h.antes(fim); h.avanca())
            somaOcupacao(e, h, kMsPorHora * jogos);
    }

    QStringList encontrados;
    for (const auto &dia : std::as_const(porDia))
        for (auto it = dia.cbegin(); it != dia.cend(); ++it)
            if (!encontrados.contains(it.key()))
                encontrados << it.key();
    e.tipos = ordenaTipos(encontrados);

    for (QDate dia = e.de; dia <= e.ate; dia = dia.addDays(1)) {
        JogosDoDia j;
        j.dia = dia;
        j.porTipo = porDia.value(dia);
        for (int n : std::as_const(j.porTipo))
            j.total += n;
        e.jogosPorDia << j;
    }
    for (const QString &tipo : std::as_const(e.tipos))
        if (excesso.value(tipo).comLimite > 0)
            e.excessoPorTipo << excesso.value(tipo);
}

// The waits' statement on an attachment of its own, so it can run beside the games' one.
fb::ResultSet leEsperasAParte(const std::shared_ptr<fb::ClientLibrary> &biblioteca, const fb::ConnectionParams &parametros,
                              int evento, const QDate &de, const QDate &ate)
{
    fb::Connection conexao(biblioteca);
    conexao.attach(parametros);
    // A server that stops answering ends the statement past the data module's limit, as it
    // does on the main connection: the report fails instead of waiting for ever.
    VigiaResposta vigia(conexao, VigiaResposta::limitePadrao);
    fb::Transaction leitura(conexao, fb::Transaction::Access::ReadOnly);
    leitura.start();
    fb::Statement st(conexao, leitura);
    st.prepare(sql::EsperasPorMinuto());
    st.setParameter(QStringLiteral("evento"), fb::Value(evento));
    st.setParameter(QStringLiteral("de"), fb::Value(QDateTime(de, QTime(0, 0))));
    st.setParameter(QStringLiteral("ate"), fb::Value(QDateTime(ate.addDays(1), QTime(0, 0))));
    fb::ResultSet linhas = st.execute(leitura);
    leitura.commit();
    return linhas;
}

void leEsperas(const fb::ResultSet &linhas, Estatisticas &e)
{
    QMap<QDate, QMap<int, int>> porDia;
    for (const std::vector<fb::Value> &linha : linhas.rows)
        porDia[linha[0].toDate()][linha[1].toInt()] += linha[2].toInt();

    e.distribuicaoEspera = FaixasDeEspera();
    for (auto dia = porDia.cbegin(); dia != porDia.cend(); ++dia) {
        EsperaDoDia d;
        d.dia = dia.key();
        for (auto m = dia->cbegin(); m != dia->cend(); ++m) {
            d.entradas += m.value();
            for (FaixaDeEspera &f : e.distribuicaoEspera)
                if (m.key() >= f.deMinutos && (f.ateMinutos < 0 || m.key() <= f.ateMinutos))
                    f.entradas += m.value();
        }
        d.mediana = Percentil(*dia, 50);
        d.percentil90 = Percentil(*dia, 90);
        e.entradasComEspera += d.entradas;
        e.esperaPorDia << d;
    }
}

} // namespace

int Percentil(const QMap<int, int> &porMinuto, int percentual)
{
    qint64 total = 0;
    for (int n : porMinuto)
        total += n;
    if (total <= 0)
        return 0;
    const qint64 posicao = std::max<qint64>(1, (total * percentual + 99) / 100);
    qint64 acumulado = 0;
    for (auto it = porMinuto.cbegin(); it != porMinuto.cend(); ++it) {
        acumulado += it.value();
        if (acumulado >= posicao)
            return it.key();
    }
    return porMinuto.lastKey();
}

QList<FaixaDeEspera> FaixasDeEspera()
{
    QList<FaixaDeEspera> faixas;
    for (int de = 0; de < 120; de += 10)
        faixas << FaixaDeEspera{de, de + 9, 0};
    faixas << FaixaDeEspera{120, -1, 0};
    return faixas;
}

Estatisticas Calcula(TDM &dm, int evento, const QDate &de, const QDate &ate)
{
    Estatisticas e;
    e.evento = evento;
    e.de = de;
    e.ate = ate;
    e.distribuicaoEspera = FaixasDeEspera();
    if (!de.isValid() || !ate.isValid() || ate < de)
        return e;
    // The two statements are independent and each is mostly the engine's sorting: the waits
    // run on a second attachment on another thread while the games run here, so on a machine
    // with two cores the report takes about as long as the longer of them.
    fb::Connection &principal = dm.SQLConnection1.Conexao();
    std::future<fb::ResultSet> esperas = std::async(std::launch::async, leEsperasAParte, principal.library(),
                                                    dm.SQLConnection1.Parametros(), evento, de, ate);
    try {
        TFDQueryLegado q(&principal);
        abre(q, sql::JogosPorHora(), evento, de, ate);
        leJogos(q, e);
        q.Close();
    } catch (...) {
        esperas.wait();
        throw;
    }
    leEsperas(esperas.get(), e);
    return e;
}

} // namespace estatisticas
