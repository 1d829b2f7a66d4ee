// The statistics' charts (Qt Charts).

#include "stats/GraficosEstatisticas.h"

#include "data/TabelasEstatisticas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace graficosEstatisticas {

namespace {

using namespace estatisticas;

// Turns an already computed Estatisticas into Qt charts. Each public function walks its part of
// the statistics, fills the series and their labels, and hands them to barras or linhasPorDia,
// which start from a chart made by novo and add the axes. The largest value usually travels along
// to set the top of the value axis. Nothing is kept between calls: each call returns a new chart
// without a parent, which the caller must take over.
QChart *novo(const QString &titulo)
{
    auto *c = new QChart;
    c->setTitle(titulo);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setAnimationOptions(QChart::NoAnimation);
    // Numbers on the charts written as in the tables ("33,3"), in the program's locale.
    c->setLocale(QLocale());
    c->setLocalizeNumbers(true);
    return c;
}

// Local midnight in milliseconds since the epoch, the unit a QDateTimeAxis plots. linhasPorDia
// builds its range from the same local midnights, so points and axis agree; change both together.
qreal milissegundos(const QDate &dia)
{
    return static_cast<qreal>(QDateTime(dia, QTime(0, 0)).toMSecsSinceEpoch());
}

// A value axis from 0 that ends on a round number above `maximo`.
QValueAxis *eixoDeValores(qreal maximo, const QString &titulo)
{
    auto *eixo = new QValueAxis;
    // A period with nothing to count has a maximum of 0, and a range from 0 to 0 would have no
    // height. The floor of 1 prevents that.
    eixo->setRange(0, std::max<qreal>(1, maximo));
    // Rounds the range that is already set, so it has to come after setRange.
    eixo->applyNiceNumbers();
    eixo->setLabelFormat(QStringLiteral("%.0f"));
    eixo->setTitleText(titulo);
    return eixo;
}

// Lines over the period's days: x in dates, y from 0.
QChart *linhasPorDia(const QString &titulo, const Estatisticas &e, const QList<QLineSeries *> &linhas, qreal maximo,
                     const QString &tituloValores)
{
    QChart *c = novo(titulo);
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    // A one-day period would give an axis of no width, so its end moves to the next day: 10/03 to
    // 10/03 is drawn as 10/03 to 11/03.
    x->setRange(QDateTime(e.de, QTime(0, 0)), QDateTime(std::max(e.ate, e.de.addDays(1)), QTime(0, 0)));
    // One tick per day up to ten: 7 days give 6 + 1 = 7 ticks, 30 days are held at 10, and a
    // single day is raised to 2, the fewest the axis accepts.
    x->setTickCount(std::clamp(static_cast<int>(e.de.daysTo(e.ate)) + 1, 2, 10));
    c->addAxis(x, Qt::AlignBottom);
    QValueAxis *y = eixoDeValores(maximo, tituloValores);
    c->addAxis(y, Qt::AlignLeft);
    for (QLineSeries *linha : linhas) {
        // A line with one day has a single point and no segment to draw; the markers keep it
        // visible.
        linha->setPointsVisible(true);
        // The series must belong to the chart before attachAxis, which fails for a series outside
        // it. The chart also takes ownership here.
        c->addSeries(linha);
        linha->attachAxis(x);
        linha->attachAxis(y);
    }
    return c;
}

QChart *barras(const QString &titulo, QAbstractBarSeries *serie, const QStringList &categorias, qreal maximo,
               const QString &tituloValores)
{
    QChart *c = novo(titulo);
    c->addSeries(serie);
    auto *x = new QBarCategoryAxis;
    // Bars are matched to categories by position, so labels and values must have the same order
    // and count. The axis ignores a repeated label, which would shift the names after it.
    x->append(categorias);
    c->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    QValueAxis *y = eixoDeValores(maximo, tituloValores);
    c->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
    return c;
}

} // namespace

QChart *Ocupacao(const Estatisticas &e)
{
    auto *serie = new QStackedBarSeries;
    QStringList horas;
    qreal maximo = 0;
    for (int hora = 0; hora < kHorasDoDia; ++hora) {
        horas << QStringLiteral("%1").arg(hora, 2, 10, QLatin1Char('0'));
        qreal soma = 0;
        // The axis must reach the top of the whole stack, not its largest part: 40 and 50 minutes
        // on two weekdays at one hour need 90. The same division is used for the parts below, so
        // both agree.
        for (int dia = 0; dia < kDiasDaSemana; ++dia)
            soma += static_cast<qreal>(e.ocupacao[static_cast<size_t>(dia)][static_cast<size_t>(hora)] / 60000);
        maximo = std::max(maximo, soma);
    }
    for (int dia = 0; dia < kDiasDaSemana; ++dia) {
        auto *conjunto = new QBarSet(NomesDiasDaSemana()[dia]);
        for (int hora = 0; hora < kHorasDoDia; ++hora)
            *conjunto << static_cast<qreal>(e.ocupacao[static_cast<size_t>(dia)][static_cast<size_t>(hora)] / 60000);
        serie->append(conjunto);
    }
    return barras(QStringLiteral("Ocupação das quadras por hora e dia da semana"), serie, horas, maximo,
                  QStringLiteral("Minutos"));
}

QChart *JogosPorDia(const Estatisticas &e)
{
    QList<QLineSeries *> linhas;
    qreal maximo = 0;
    for (const QString &tipo : e.tipos) {
        auto *linha = new QLineSeries;
        linha->setName(NomeDoTipo(tipo));
        for (const JogosDoDia &j : e.jogosPorDia) {
            // A kind absent from that day's map counts as 0, so the line falls to zero instead of
            // skipping the day.
            const int n = j.porTipo.value(tipo);
            linha->append(milissegundos(j.dia), n);
            maximo = std::max<qreal>(maximo, n);
        }
        linhas << linha;
    }
    return linhasPorDia(QStringLiteral("Jogos por dia"), e, linhas, maximo, QStringLiteral("Jogos"));
}

QChart *EsperaPorDia(const Estatisticas &e)
{
    auto *mediana = new QLineSeries;
    mediana->setName(QStringLiteral("Mediana"));
    auto *p90 = new QLineSeries;
    p90->setName(QStringLiteral("Percentil 90"));
    qreal maximo = 0;
    for (const EsperaDoDia &d : e.esperaPorDia) {
        mediana->append(milissegundos(d.dia), d.mediana);
        p90->append(milissegundos(d.dia), d.percentil90);
        // The 90th percentile is never below the median of the same waits, so it alone sets the
        // maximum.
        maximo = std::max<qreal>(maximo, d.percentil90);
    }
    return linhasPorDia(QStringLiteral("Espera até a quadra por dia"), e, {mediana, p90}, maximo, QStringLiteral("Minutos"));
}

QChart *DistribuicaoEspera(const Estatisticas &e)
{
    auto *serie = new QBarSeries;
    auto *conjunto = new QBarSet(QStringLiteral("Entradas"));
    QStringList faixas;
    qreal maximo = 0;
    for (const FaixaDeEspera &f : e.distribuicaoEspera) {
        faixas << NomeDaFaixa(f);
        *conjunto << f.entradas;
        maximo = std::max<qreal>(maximo, f.entradas);
    }
    serie->append(conjunto);
    QChart *c = barras(QStringLiteral("Distribuição da espera (minutos)"), serie, faixas, maximo, QStringLiteral("Entradas"));
    c->legend()->hide();
    // Thirteen bands side by side leave each label less width than "100–109" needs. The axis
    // would cut them short ("100–1…"); slanted and never cut, each reads whole under its bar.
    for (QAbstractAxis *eixo : c->axes(Qt::Horizontal)) {
        eixo->setLabelsAngle(-45);
        eixo->setTruncateLabels(false);
    }
    return c;
}

QChart *TempoExcedido(const Estatisticas &e)
{
    auto *serie = new QBarSeries;
    auto *conjunto = new QBarSet(QStringLiteral("%"));
    QStringList tipos;
    int comLimite = 0;
    int excedidos = 0;
    for (const ExcessoDoTipo &x : e.excessoPorTipo) {
        tipos << NomeDoTipo(x.tipo);
        *conjunto << 100.0 * x.excedidos / x.comLimite;
        comLimite += x.comLimite;
        excedidos += x.excedidos;
    }
    // The total comes from the summed counts, not from averaging the percentages: 1 of 2 and 1 of
    // 8 make 2 of 10, 20%. Without limited games it would divide by zero, so the bar is left out
    // and the title says why.
    if (comLimite > 0) {
        tipos << QStringLiteral("Total");
        *conjunto << 100.0 * excedidos / comLimite;
    }
    serie->append(conjunto);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value%"));
    // Counts significant digits, not decimals: 33.333 is shown with one decimal.
    serie->setLabelsPrecision(3);
    QChart *c = barras(comLimite > 0 ? QStringLiteral("Jogos acima do limite de tempo")
                                     : QStringLiteral("Nenhum jogo com limite de tempo no período"),
                       serie, tipos, 100, QStringLiteral("%"));
    c->legend()->hide();
    return c;
}

} // namespace graficosEstatisticas
