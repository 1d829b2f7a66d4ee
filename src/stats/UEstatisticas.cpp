// The statistics window: the period, and a tab per chart with its table and its two saves.

#include "stats/UEstatisticas.h"
#include "common/CitaTexto.h"

#include "common/Csv.h"
#include "common/ui/Dialogos.h"
#include "stats/GraficosEstatisticas.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the statistics window and keeps its tabs in step with the two date edits. A date change
// restarts a one-shot timer, and its timeout runs Atualiza, which computes dados_ once and derives
// each tab's table and chart from it. paginas_, indexed by Aba, holds a tab's chart view, its grid
// and the table last shown; the saves work from that entry. montaAba must have filled a tab's
// entry before Atualiza touches it.
QDateEdit *editorDeData(QWidget *pai, const QString &nome, const QDate &dia)
{
    auto *d = new QDateEdit(dia, pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

TFrmEstatisticas::TFrmEstatisticas(TDM &dm, int evento, const QString &local, QWidget *parent)
    : QDialog(parent), dm_(dm), evento_(evento), local_(local)
{
    setObjectName(QStringLiteral("FrmEstatisticas"));
    setWindowTitle(QStringLiteral("Estatísticas"));
    resize(1000, 720);
    auto *coluna = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Estatísticas") + QStringLiteral(" - ") + local, this);
    titulo->setObjectName(QStringLiteral("lblLocal"));
    topo->addWidget(titulo, 1);
    const QDate hoje = QDate::currentDate();
    // Both ends of the period count, so 29 days back gives 30 days: with today on the 30th it
    // starts on the 1st.
    dtDe = editorDeData(this, QStringLiteral("dtDe"), hoje.addDays(-29));
    dtAte = editorDeData(this, QStringLiteral("dtAte"), hoje);
    topo->addWidget(new QLabel(QStringLiteral("De"), this));
    topo->addWidget(dtDe);
    topo->addWidget(new QLabel(QStringLiteral("até"), this));
    topo->addWidget(dtAte);
    coluna->addLayout(topo);

    abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abas"));
    // The calls follow the order of the Aba enum, so a tab's index in abas equals its Aba value.
    // Keep the two in the same order.
    montaAba(Ocupacao, QStringLiteral("Ocupação"));
    montaAba(JogosPorDia, QStringLiteral("Jogos por dia"));
    montaAba(EsperaPorDia, QStringLiteral("Espera por dia"));
    montaAba(DistribuicaoEspera, QStringLiteral("Distribuição da espera"));
    montaAba(TempoExcedido, QStringLiteral("Tempo excedido"));
    coluna->addWidget(abas, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Only the text changes; the button keeps its reject role, so a click still emits rejected.
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("Ok"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    coluna->addWidget(botoes);

    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    // Each start() begins the count again, so a run of quick changes costs one read: changes at 0,
    // 200 and 300 ms lead to a single Atualiza at about 700 ms.
    espera_->setInterval(400);
    connect(espera_, &QTimer::timeout, this, &TFrmEstatisticas::Atualiza);
    // The empty qOverload picks the start() without arguments, which keeps the 400 ms interval;
    // start also has overloads that take a new interval.
    connect(dtDe, &QDateEdit::dateChanged, espera_, qOverload<>(&QTimer::start));
    connect(dtAte, &QDateEdit::dateChanged, espera_, qOverload<>(&QTimer::start));
    // Comes last because it needs the date edits, the pages and the timer to exist. Setting the
    // first dates started no timer, as the signals were connected afterwards.
    Atualiza();
}

void TFrmEstatisticas::montaAba(Aba aba, const QString &titulo)
{
    auto *pagina = new QWidget(abas);
    auto *coluna = new QVBoxLayout(pagina);
    auto *divisao = new QSplitter(Qt::Vertical, pagina);
    // A reference into the member array, so the widgets made here are the ones Atualiza and the
    // saves use later.
    Pagina &p = paginas_[aba];
    // A view made without a chart brings an empty one of its own, so trocaGrafico finds something
    // to replace even on its first call.
    p.grafico = new QChartView(divisao);
    p.grafico->setObjectName(QStringLiteral("grafico%1").arg(aba));
    p.grafico->setRenderHint(QPainter::Antialiasing);
    p.grade = new QTableWidget(divisao);
    p.grade->setObjectName(QStringLiteral("grade%1").arg(aba));
    p.grade->verticalHeader()->hide();
    p.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    divisao->addWidget(p.grafico);
    divisao->addWidget(p.grade);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    coluna->addWidget(divisao, 1);

    auto *linha = new QHBoxLayout;
    linha->addStretch(1);
    auto *imagem = new QPushButton(QStringLiteral("Salvar imagem"), pagina);
    imagem->setObjectName(QStringLiteral("btnSalvarImagem%1").arg(aba));
    auto *csv = new QPushButton(QStringLiteral("Salvar CSV"), pagina);
    csv->setObjectName(QStringLiteral("btnSalvarCsv%1").arg(aba));
    // The tab is captured by value because the parameter is gone by the time the button is
    // clicked.
    connect(imagem, &QPushButton::clicked, this, [this, aba] { SalvaImagem(aba); });
    connect(csv, &QPushButton::clicked, this, [this, aba] { SalvaCsv(aba); });
    linha->addWidget(imagem);
    linha->addWidget(csv);
    coluna->addLayout(linha);
    abas->addTab(pagina, titulo);
}

void TFrmEstatisticas::Atualiza()
{
    // After a direct call, a timer still running would read the same period a second time.
    espera_->stop();
    // Replaced before anything is drawn, so the tables and charts of all the tabs come from the
    // same read.
    dados_ = estatisticas::Calcula(dm_, evento_, dtDe->date(), dtAte->date());
    mostraTabela(Ocupacao, estatisticas::TabelaOcupacao(dados_));
    mostraTabela(JogosPorDia, estatisticas::TabelaJogosPorDia(dados_));
    mostraTabela(EsperaPorDia, estatisticas::TabelaEsperaPorDia(dados_));
    mostraTabela(DistribuicaoEspera, estatisticas::TabelaDistribuicaoEspera(dados_));
    mostraTabela(TempoExcedido, estatisticas::TabelaTempoExcedido(dados_));
    // The namespace is needed: inside this class the bare name Ocupacao is the Aba enumerator, not
    // the chart function.
    trocaGrafico(Ocupacao, graficosEstatisticas::Ocupacao(dados_));
    trocaGrafico(JogosPorDia, graficosEstatisticas::JogosPorDia(dados_));
    trocaGrafico(EsperaPorDia, graficosEstatisticas::EsperaPorDia(dados_));
    trocaGrafico(DistribuicaoEspera, graficosEstatisticas::DistribuicaoEspera(dados_));
    trocaGrafico(TempoExcedido, graficosEstatisticas::TempoExcedido(dados_));
}

void TFrmEstatisticas::mostraTabela(Aba aba, const estatisticas::Tabela &tabela)
{
    Pagina &p = paginas_[aba];
    // Kept because SalvaCsv writes from this copy rather than from the grid's cells.
    p.tabela = tabela;
    p.grade->clear();
    // clear() drops the items and headers but keeps the grid's size, so both counts are set again.
    // The columns come before their labels, since labels are only given to columns that exist.
    p.grade->setColumnCount(static_cast<int>(tabela.titulos.size()));
    p.grade->setHorizontalHeaderLabels(tabela.titulos);
    p.grade->setRowCount(static_cast<int>(tabela.linhas.size()));
    for (int r = 0; r < tabela.linhas.size(); ++r)
        for (int c = 0; c < tabela.linhas[r].size(); ++c) {
            // The grid owns the item once setItem has placed it. Columns after the first are
            // aligned right so that their figures line up.
            auto *item = new QTableWidgetItem(tabela.linhas[r][c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            p.grade->setItem(r, c, item);
        }
    // Widths are measured from the cells, so this has to follow the filling.
    p.grade->resizeColumnsToContents();
}

void TFrmEstatisticas::trocaGrafico(Aba aba, QChart *grafico)
{
    // setChart releases the previous chart to the caller instead of deleting it. It is therefore
    // fetched before the swap and deleted after, once the view no longer uses it; otherwise each
    // refresh would leak a chart.
    QChart *antigo = paginas_[aba].grafico->chart();
    paginas_[aba].grafico->setChart(grafico); // the view takes the new chart
    delete antigo;
}

namespace {

// The save dialogs open in the operator's documents (Qt's dialog goes up to the home folder
// when that is missing), not in the program's working folder. A name typed without
// extension gets the filter's.
QString escolheArquivo(const QString &titulo, const QString &filtro)
{
    return dialogos::EscolheArquivoParaSalvar(titulo, filtro, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace

void TFrmEstatisticas::SalvaImagem(Aba aba)
{
    const QString caminho = escolheArquivo(QStringLiteral("Salvar imagem"), QStringLiteral("PNG (*.png)"));
    if (caminho.isEmpty())
        return;
    // grab() draws the view at its present size, so a larger window or a moved splitter gives a
    // larger picture. The format is named, so it does not depend on the extension in the path.
    if (!paginas_[aba].grafico->grab().save(caminho, "PNG"))
        dialogos::MostraMensagem(QStringLiteral("Não foi possível gravar ") + CitaTextoExterno(caminho));
}

void TFrmEstatisticas::SalvaCsv(Aba aba)
{
    // An empty path ends the save without a message. The table is looked up only after the path is
    // known, so it is the one held at that moment.
    const QString caminho = escolheArquivo(QStringLiteral("Salvar CSV"), QStringLiteral("CSV (*.csv)"));
    if (caminho.isEmpty())
        return;
    QString erro;
    if (!csv::Grava(caminho, paginas_[aba].tabela.ParaCsv(), &erro))
        dialogos::MostraMensagem(QStringLiteral("Não foi possível gravar ") + CitaTextoExterno(caminho) + QStringLiteral(": ") + CitaTextoExterno(erro));
}
