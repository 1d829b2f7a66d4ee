// The member search form's frame: layout, creation, activation, close, keys,
// the choose step and selection mode.

#include "search/UFrmPesqAss.h"

#include "common/ConfiguracaoIni.h"
#include "common/LiteraisSql.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "common/ui/Fontes.h"
#include "common/ui/PainelMensagem.h"
#include "common/ui/PintaLinhaGrade.h"
#include "common/Sistema.h"
#include "components/BitBtnPlus.h"
#include "data/AjudantesDados.h"
#include "data/ConfiguracaoCPU.h"
#include "data/UDM.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>


namespace {

// These texts are the keys of the saved settings. Changing one leaves the stored choice behind,
// and the form falls back to its default.
const QString kChavePaginaPadrao = QStringLiteral("Guia de Pesquisa Padrao");
// Holds four characters, "1" or "0", in the order holders, dependants, students, pre-registration,
// as flagsCadastros writes them and aplicaCadastros reads them.
const QString kChaveCadastros = QStringLiteral("Guia de Pesquisa Cadastros");

// Buttons are placed at fixed coordinates inside their parent, which also owns them. The corner
// setting is the form's usual one; the search button and its arrow replace it with pcNone.
TBitBtnPlus *botao(QWidget *pai, const char *nome, const QString &texto, const QRect &geometria)
{
    auto *b = new TBitBtnPlus(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setGeometry(geometria);
    b->SetPlaceConer(pcTopRight);
    return b;
}

QLineEdit *caixa(QWidget *pai, const char *nome, const QRect &geometria)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(geometria);
    return e;
}

QLabel *rotulo(QWidget *pai, const QString &texto, QPoint onde)
{
    auto *l = new QLabel(texto, pai);
    l->move(onde);
    // No layout manages these labels, so the size must be fitted to the text here, and again
    // wherever the text changes later.
    l->adjustSize();
    return l;
}

// Upper-case entry, as the boxes of the other-fields page that ask for it.
void maiusculas(QLineEdit *e)
{
    // textEdited reports the user's typing and not setText, so the setText below does not call
    // this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toUpper();
        if (m != t) {
            // setText moves the cursor to the end. Without putting it back, typing a "b" between
            // the letters of "AC" would leave the cursor after the C.
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// The buttons share one parent, so Qt allows a single one to be checked. Their order in Botoes is
// the item index, which other code stores and compares; reordering the items changes the meaning
// of saved numbers.
TRadioGroup::TRadioGroup(const QString &titulo, const QStringList &itens, QWidget *parent) : QGroupBox(titulo, parent)
{
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(6, 2, 6, 2);
    coluna->setSpacing(0);
    for (const QString &item : itens) {
        auto *r = new QRadioButton(item, this);
        coluna->addWidget(r);
        Botoes << r;
    }
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < Botoes.size(); ++i)
        if (Botoes[i]->isChecked())
            return i;
    // No button is checked, as in a new group before SetItemIndex is called.
    return -1;
}

void TRadioGroup::SetItemIndex(int indice)
{
    // An index outside the list is ignored and the current choice stays; -1 therefore does not
    // clear the group.
    if (indice >= 0 && indice < Botoes.size())
        Botoes[indice]->setChecked(true);
}

TFrmPesqAss::TFrmPesqAss(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPesqAss"));
    setWindowTitle(QStringLiteral("Pesquisar"));
    resize(1008, 689);
    setFont(Fonte("Tahoma", 11));
    if (DM)
        qPesq.SetConnection(&DM->SQLConnection1.Conexao());
    qPesq.Tag = 0;
    // The thumbnail follows the row once the grid is on screen: a page step or a run of
    // arrow keys waits for no photo, and only the row the cursor stops on fetches one.
    miniaturaPendente_.setSingleShot(true);
    // An interval of 0 runs the slot when control returns to the event loop. Calling start again
    // while it is pending restarts the same timer, so several row moves in a row end in one
    // update.
    miniaturaPendente_.setInterval(0);
    connect(&miniaturaPendente_, &QTimer::timeout, this, &TFrmPesqAss::AtualizaMiniatura);
    qPesq.AfterScroll = [this](TFDQueryLegado &) { miniaturaPendente_.start(); };
    // The widgets must exist before FormCreate, which fills, renames and hides them.
    montaTela();
    FormCreate();
}

TFrmPesqAss::~TFrmPesqAss()
{
    // The callback uses this form's timer. If the query moved or closed while the members are
    // being destroyed, the callback could reach a timer that is already gone.
    qPesq.AfterScroll = nullptr;
}

// Builds the form from top to bottom: the two search pages, the status line, the grid beside the
// selection panel, and the paging bar. Several steps depend on earlier ones, because the signals
// connected here use Modelo, the grid and the buttons.
void TFrmPesqAss::montaTela()
{
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true); // flat-button look
    PageControl1->setFixedHeight(141);
    // Created without a parent; addTab hands both pages to the tab widget, which then owns them.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    tsNovaPesquisa = new QWidget;
    tsNovaPesquisa->setObjectName(QStringLiteral("tsNovaPesquisa"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Pesquisa por outros campos"));
    PageControl1->addTab(tsNovaPesquisa, QStringLiteral("Pesquisa por Nome Integrada"));
    montaPaginaOutros();
    montaPaginaIntegrada();
    coluna->addWidget(PageControl1);

    lblEscondidos = new QLabel(this);
    lblEscondidos->setObjectName(QStringLiteral("lblEscondidos"));
    lblEscondidos->setFixedHeight(16);
    lblEscondidos->setAlignment(Qt::AlignCenter);
    // Without this a label paints no background, and the navy colour set in the palette below
    // would not show.
    lblEscondidos->setAutoFillBackground(true);
    {
        QPalette p = lblEscondidos->palette();
        p.setColor(QPalette::Window, cores::clNavy);
        p.setColor(QPalette::WindowText, cores::clRed);
        lblEscondidos->setPalette(p);
    }
    lblEscondidos->setFont(Fonte("Arial", 13, true));
    coluna->addWidget(lblEscondidos);

    auto *meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads qPesq directly instead of copying rows, so Recarrega must follow whenever
    // the query is closed behind its back.
    Modelo = new ModeloResultado(qPesq, this);
    DBGrid1->setModel(Modelo);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setCursor(Qt::PointingHandCursor);
    DBGrid1->setFont(Fonte("Arial", 15));
    DBGrid1->horizontalHeader()->setFont(Fonte("Arial", 16, true));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->verticalHeader()->setFixedWidth(14); // the row indicator
    DBGrid1->setTabKeyNavigation(true);
    // This policy makes a right click emit customContextMenuRequested, which opens popGrade below.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    new PintaLinhaGrade(DBGrid1);
    popGrade = new QMenu(this);
    popGrade->setObjectName(QStringLiteral("popGrade"));
    CriaNovaTarefa = popGrade->addAction(QStringLiteral("Cria nova tarefa"));
    CriaNovaTarefa->setObjectName(QStringLiteral("CriaNovaTarefa"));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popGrade->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(CriaNovaTarefa, &QAction::triggered, this, [this] {
        if (!qPesq.Active())
            return;
        lblEscondidos->setText(QStringLiteral("Aguarde, carregando o cadastro selecionado ..."));
        // The task menu uses the same choice step as F3 and a click on a row; false means that an
        // existing record is chosen.
        EscolheCadastro(false);
        lblEscondidos->clear();
    });
    connect(DBGrid1, &QTableView::clicked, this, &TFrmPesqAss::celulaClicada);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmPesqAss::celulaDuploClique);
    // Runs through executa because a re-sort reaches the database, and an exception must not
    // escape from a Qt slot.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { executa([this, c] { TituloClick(c); }); });
    // The selection model exists only after setModel, so this connection cannot move above it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Grid rows count from 0 and records from 1, so row 0 is record 1. The comparison
                // stops a needless second move when the grid was merely brought into line with the
                // query's cursor.
                if (atual.isValid() && qPesq.Active() && qPesq.RecNo() != atual.row() + 1)
                    qPesq.MoveTo(atual.row() + 1);
            });
    meio->addWidget(DBGrid1, 1);
    // Creates Painel_Seleciona, so it must run before the panel is added to the layout.
    montaPainelSelecao();
    meio->addWidget(Painel_Seleciona);
    coluna->addLayout(meio, 1);

    gbPaginacao = new QGroupBox(this);
    gbPaginacao->setObjectName(QStringLiteral("gbPaginacao"));
    gbPaginacao->setFixedHeight(38);
    lblF3 = new QLabel(QStringLiteral("F3-Seleciona Titular/Dependente/Aluno"), gbPaginacao);
    lblF3->setGeometry(8, 10, 300, 20);
    btnAnt = botao(gbPaginacao, "btnAnt", QStringLiteral("Página anterior"), QRect(330, 3, 140, 32));
    edtPagina = caixa(gbPaginacao, "edtPagina", QRect(476, 6, 50, 26));
    edtPagina->setReadOnly(true);
    edtPagina->setAlignment(Qt::AlignCenter);
    edtPagina->setText(QStringLiteral("0"));
    btnProx = botao(gbPaginacao, "btnProx", QStringLiteral("Próxima página"), QRect(532, 3, 140, 32));
    // Paging starts switched off, as there is no result yet. The Page Up and Page Down keys test
    // these two buttons as well, so their enabled state governs both ways of paging.
    btnAnt->setEnabled(false);
    btnProx->setEnabled(false);
    btnConfirmaSelecao = botao(gbPaginacao, "btnConfirmaSelecao", QStringLiteral("Confirma a seleção"), QRect(820, 3, 180, 32));
    // Stays hidden in normal use; Configura_Somente_pesquisa shows it for selection mode.
    btnConfirmaSelecao->hide();
    connect(btnAnt, &QAbstractButton::clicked, this, [this] { executa([this] { PaginaClick(false); }); });
    connect(btnProx, &QAbstractButton::clicked, this, [this] { executa([this] { PaginaClick(true); }); });
    connect(btnConfirmaSelecao, &QAbstractButton::clicked, this, &TFrmPesqAss::btnConfirmaSelecaoClick);
    coluna->addWidget(gbPaginacao);

    // Changing the page closes the result set.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        // This handler is connected at the end of montaTela because adding the first tab already
        // changes the current page, at a moment when Modelo does not exist. The query is closed
        // first, so that the reload finds no rows.
        qPesq.Close();
        Modelo->Recarrega();
        limpaMiniatura();
    });
}

void TFrmPesqAss::montaPaginaIntegrada()
{
    QWidget *p = tsNovaPesquisa;
    chkPadraoIntegrada = new QCheckBox(QStringLiteral("Padrão"), p);
    chkPadraoIntegrada->setObjectName(QStringLiteral("chkPadraoIntegrada"));
    chkPadraoIntegrada->setToolTip(QStringLiteral("Define esta guia como padrão"));
    chkPadraoIntegrada->setGeometry(8, 2, 120, 18);

    gbCadastros = new QGroupBox(QStringLiteral("Cadastros"), p);
    gbCadastros->setObjectName(QStringLiteral("gbCadastros"));
    gbCadastros->setGeometry(8, 20, 330, 84);
    chkTitular = new QCheckBox(QStringLiteral("Titulares"), gbCadastros);
    chkTitular->setObjectName(QStringLiteral("chkTitular"));
    chkTitular->setGeometry(8, 18, 150, 20);
    chkDependentes = new QCheckBox(QStringLiteral("Dependentes/Acompanhantes"), gbCadastros);
    chkDependentes->setObjectName(QStringLiteral("chkDependentes"));
    chkDependentes->setGeometry(8, 40, 200, 20);
    chkAlunos = new QCheckBox(QStringLiteral("Alunos (não sócios)"), gbCadastros);
    chkAlunos->setObjectName(QStringLiteral("chkAlunos"));
    chkAlunos->setGeometry(8, 62, 200, 20);
    chkPre = new QCheckBox(QStringLiteral("Pré-cadastro"), gbCadastros);
    chkPre->setObjectName(QStringLiteral("chkPre"));
    chkPre->setGeometry(210, 18, 115, 20);
    for (QCheckBox *c : {chkTitular, chkDependentes, chkAlunos})
        connect(c, &QCheckBox::toggled, this, [this] { recalculaBotaoNovo(); });

    // The item order is a contract: the index is the status of FiltroIntegrada, 0 active, 1
    // inactive, 2 all.
    rgAtivoNovo = new TRadioGroup(QStringLiteral("Tipo de pesquisa"), {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")}, p);
    rgAtivoNovo->setObjectName(QStringLiteral("rgAtivoNovo"));
    rgAtivoNovo->setGeometry(344, 2, 120, 102);
    rgAtivoNovo->SetItemIndex(0);
    rgordemnovo = new TRadioGroup(QStringLiteral("Ordenação"),
                                  {QStringLiteral("Matrícula"), QStringLiteral("Nome"), QStringLiteral("Matrícula (decresc.)")}, p);
    rgordemnovo->setObjectName(QStringLiteral("rgordemnovo"));
    rgordemnovo->setGeometry(344, 2, 120, 102);
    // Although hidden, the group is still read: EscolheCadastro hands its index to DM. Index 1 is
    // the order by name.
    rgordemnovo->SetItemIndex(1);
    rgordemnovo->hide(); // never visible

    lblPesquisar2 = new QLabel(p);
    lblPesquisar2->setObjectName(QStringLiteral("lblPesquisar2"));
    lblPesquisar2->setGeometry(474, 4, 400, 18);
    edtPesquisa_NOVA = caixa(p, "edtPesquisa_NOVA", QRect(474, 22, 430, 32));
    edtPesquisa_NOVA->setFont(Fonte("Tahoma", 16));
    connect(edtPesquisa_NOVA, &QLineEdit::returnPressed, this,
            [this] { executa([this] { PesquisaIntegrada(ModoPesquisa::ContemTexto); }); });

    // Together with the arrow next to it this forms a split button: it starts at 474, is 96 wide,
    // and the arrow begins at 570. The main part runs the default mode and the arrow opens the
    // other modes.
    JvArrowButton1 = botao(p, "JvArrowButton1", QStringLiteral("Pesquisa"), QRect(474, 62, 96, 36));
    JvArrowButton1->SetPlaceConer(pcNone);
    JvArrowButton1Seta = botao(p, "JvArrowButton1Seta", QStringLiteral("▼"), QRect(570, 62, 20, 36));
    JvArrowButton1Seta->SetPlaceConer(pcNone);
    popPesquisar = new QMenu(this);
    popPesquisar->setObjectName(QStringLiteral("popPesquisar"));
    auto item = [this](const char *nome, const QString &texto) {
        QAction *a = popPesquisar->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    mnuContemTexto = item("mnuContemTexto", QStringLiteral("Contém o texto digitado"));
    // Marks the mode that the Enter key and the main button use too.
    popPesquisar->setDefaultAction(mnuContemTexto);
    Iniciadocomotextodigitado1 = item("Iniciadocomotextodigitado1", QStringLiteral("Iniciado com o texto digitado"));
    mnuBuscaNumericaContem = item("mnuBuscaNumericaContem", QStringLiteral("Busca Numérica - contendo os números digitados"));
    mnuApelido = item("mnuApelido", QStringLiteral("Busca por Apelido"));
    mnuBuscaTodosTitulos = item("mnuBuscaTodosTitulos", QStringLiteral("Busca por Títulos (todos renovados)"));
    const QList<QPair<QAction *, ModoPesquisa>> modos = {{mnuContemTexto, ModoPesquisa::ContemTexto},
                                                         {Iniciadocomotextodigitado1, ModoPesquisa::IniciadoCom},
                                                         {mnuBuscaNumericaContem, ModoPesquisa::BuscaNumerica},
                                                         {mnuApelido, ModoPesquisa::Apelido},
                                                         {mnuBuscaTodosTitulos, ModoPesquisa::TodosTitulos}};
    for (const auto &[acao, modo] : modos) {
        // A structured binding cannot be captured by a lambda in C++17, so each connection gets
        // its own plain copy of the mode.
        const ModoPesquisa m = modo;
        connect(acao, &QAction::triggered, this, [this, m] { executa([this, m] { PesquisaIntegrada(m); }); });
    }
    // The numeric item is offered only while the text is numeric.
    connect(popPesquisar, &QMenu::aboutToShow, this,
            [this] { mnuBuscaNumericaContem->setVisible(SoNumeros(edtPesquisa_NOVA->text())); });
    connect(JvArrowButton1, &QAbstractButton::clicked, this,
            [this] { executa([this] { PesquisaIntegrada(ModoPesquisa::ContemTexto); }); });
    connect(JvArrowButton1Seta, &QAbstractButton::clicked, this,
            [this] { popPesquisar->popup(JvArrowButton1->mapToGlobal(QPoint(0, JvArrowButton1->height()))); });

    btnNovo_NOVO = botao(p, "btnNovo_NOVO", QStringLiteral("Novo"), QRect(598, 62, 90, 36));
    popNovo = new QMenu(this);
    popNovo->setObjectName(QStringLiteral("popNovo"));
    mnuNovoSocio = popNovo->addAction(QStringLiteral("Novo Associado"));
    mnuNovoSocio->setObjectName(QStringLiteral("mnuNovoSocio"));
    mnuNovoNaosocio = popNovo->addAction(QStringLiteral("Novo não sócio"));
    mnuNovoNaosocio->setObjectName(QStringLiteral("mnuNovoNaosocio"));
    connect(mnuNovoSocio, &QAction::triggered, this, &TFrmPesqAss::novoCadastro);
    connect(mnuNovoNaosocio, &QAction::triggered, this, &TFrmPesqAss::novoCadastro);
    connect(btnNovo_NOVO, &QAbstractButton::clicked, this, &TFrmPesqAss::btnNovoClick);

    btnFiltrosIntegrada = botao(p, "btnFiltrosIntegrada", QStringLiteral("Filtros cadastrais"), QRect(696, 62, 130, 36));
    btnSaidaIntegrada = botao(p, "btnSaidaIntegrada", QStringLiteral("Saída"), QRect(834, 62, 70, 36));
    btnSaidaIntegrada->SetModalResult(mrCancel);

    pnlMiniatura = new QWidget(p);
    pnlMiniatura->setObjectName(QStringLiteral("pnlMiniatura"));
    pnlMiniatura->setGeometry(918, 2, 79, 104);
    // The selector names the panel, so the frame and the background do not spread to the label
    // inside it.
    pnlMiniatura->setStyleSheet(QStringLiteral("#pnlMiniatura { background-color: aqua; border: 2px solid navy; border-radius: 8px; }"));
    imgMiniatura = new QLabel(pnlMiniatura);
    imgMiniatura->setObjectName(QStringLiteral("imgMiniatura"));
    imgMiniatura->setGeometry(4, 4, 71, 97);
    imgMiniatura->setAlignment(Qt::AlignCenter);
    imgMiniatura->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
}

void TFrmPesqAss::montaPaginaOutros()
{
    QWidget *p = TabSheet2;
    struct Campo {
        // Points to the form's own member, so that the loop can store each new box there while the
        // table keeps name, label and position together.
        QLineEdit **caixa;
        const char *nome;
        QString rotulo;
        QRect onde;
    };
    const Campo campos[] = {
        {&edtNumerodaCota, "edtNumerodaCota", QStringLiteral("Código Interno"), QRect(8, 20, 110, 26)},
        {&edtMatricula, "edtMatricula", QStringLiteral("Matrícula na Empresa"), QRect(126, 20, 150, 26)},
        {&edtCPF, "edtCPF", QStringLiteral("CPF"), QRect(284, 20, 150, 26)},
        {&edttelefonescadastrais, "edttelefonescadastrais", QStringLiteral("Telefones cadastrais"), QRect(442, 20, 160, 26)},
        {&edttelefone, "edttelefone", QStringLiteral("Telefone (plano corporativo)"), QRect(8, 70, 190, 26)},
        {&edtcartao, "edtcartao", QStringLiteral("Carteira / cartão "), QRect(206, 70, 190, 26)},
        {&edtemail, "edtemail", QStringLiteral("Email"), QRect(404, 70, 250, 26)},
    };
    for (const Campo &c : campos) {
        *c.caixa = caixa(p, c.nome, c.onde);
        // The label sits 17 pixels above its box, so moving a box in the table moves its label
        // too.
        QLabel *l = rotulo(p, c.rotulo, QPoint(c.onde.x(), c.onde.y() - 17));
        // This label alone is remembered, because FormCreate may replace its text with the club's
        // own term.
        if (c.caixa == &edtMatricula)
            lblMatricula = l;
        connect(*c.caixa, &QLineEdit::returnPressed, this, [this] { executa([this] { btnPesqOutrosClick(); }); });
    }
    // These two boxes take upper-case entry; the others keep the letters as typed.
    maiusculas(edtNumerodaCota);
    maiusculas(edtCPF);
    btnPesqOutros = botao(p, "btnPesqOutros", QStringLiteral("Pesquisa"), QRect(668, 62, 100, 36));
    btnPesqOutros->setDefault(true);
    btnFiltrosOutros = botao(p, "btnFiltrosOutros", QStringLiteral("Filtros cadastrais"), QRect(776, 62, 130, 36));
    Button2 = botao(p, "Button2", QStringLiteral("Saída"), QRect(914, 62, 80, 36));
    Button2->SetModalResult(mrCancel);
    connect(btnPesqOutros, &QAbstractButton::clicked, this, [this] { executa([this] { btnPesqOutrosClick(); }); });
}

// Adapts the finished form to the club. The defaults are loaded first, since the labels, the menu
// entries and the last-payment fragment below are derived from them. Without DM the values of an
// empty PadraoPesquisa apply.
void TFrmPesqAss::FormCreate()
{
    TFormBase::FormCreate();
    // Selection grid, hidden panel.
    Selecionados = 0;
    Painel_Seleciona->hide();
    // Club defaults.
    if (DM)
        Padrao = LePadraoPesquisa(DM->QryPadrao);
    // With nothing saved, "1110" checks holders, dependants and students and leaves
    // pre-registration unchecked.
    aplicaCadastros(LeConfCPU(kChaveCadastros, QString(), QStringLiteral("1110")));
    LimpaSelecaoPesquisa();
    // The search by titles is offered to club 342 alone.
    mnuBuscaTodosTitulos->setVisible(Padrao.codigoDoClube == 342);
    ExecutaSetFocus = true;
    const QString alunos = PalavraAlunos(Padrao);
    chkAlunos->setText(alunos);
    // Built once and reused by the searches. It must be rebuilt if Padrao changes, because the
    // integrated statement adds matching empty columns according to the same defaults.
    UltimoPagamento = MontaUltimoPagamento(Padrao);
    lblPesquisar2->setText(Padrao.cotaAlfa ? QStringLiteral("Nome ou código a pesquisar")
                                           : QStringLiteral("Nome ou ") + Padrao.txtMatricula.toLower() +
                                                 QStringLiteral(" a pesquisar"));
    // Students are offered when the module is on or when the club uses another word for them. With
    // the module off, the word "Alunos" in upper or lower case hides the offer, while a word such
    // as "Convidados" keeps it.
    const bool ofereceAlunos = Padrao.moduloNaoSocio || alunos.toUpper() != QLatin1String("ALUNOS");
    if (!ofereceAlunos) {
        // The disabled state is also a memory: aplicaCadastros tests it later, so flags from a
        // caller or a saved setting cannot check the box again.
        chkAlunos->setEnabled(false);
        chkAlunos->setChecked(false);
        mnuNovoNaosocio->setVisible(false);
    }
    if (!Padrao.moduloDependentes)
        chkDependentes->hide(); // keeps its state and still takes part in the search
    mnuNovoSocio->setText(QStringLiteral("Novo cadastro de ") + Padrao.txtAssociados);
    mnuNovoNaosocio->setText(QStringLiteral("Novo cadastro de ") + alunos);
    // Only the wording changes for these clubs; the menu entry still runs the nickname mode and
    // searches the same column.
    if (Padrao.codigoDoClube == 301)
        mnuApelido->setText(QStringLiteral("Pesquisa por CANAC"));
    else if (Padrao.codigoDoClube == 342)
        mnuApelido->setText(QStringLiteral("Pesquisa por Número do Título"));
    qPesq.Close();
    Modelo->Recarrega();
    // A club without its own term keeps the label given in montaPaginaOutros.
    if (!Padrao.txtMatriculaEmpresa.isEmpty()) {
        lblMatricula->setText(Padrao.txtMatriculaEmpresa);
        lblMatricula->adjustSize();
    }
    recalculaBotaoNovo();
}

void TFrmPesqAss::aplicaCadastros(const QString &flags)
{
    // Positions beyond the end of the text count as unchecked: "101" checks holders and students
    // and clears the other two.
    auto marcado = [&flags](int i) { return flags.size() > i && flags.at(i) == QLatin1Char('1'); };
    chkTitular->setChecked(marcado(0));
    chkDependentes->setChecked(marcado(1));
    // A club without students keeps "Alunos" unchecked whatever the flags say.
    chkAlunos->setChecked(chkAlunos->isEnabled() && marcado(2));
    chkPre->setChecked(marcado(3));
    recalculaBotaoNovo();
}

QString TFrmPesqAss::flagsCadastros() const
{
    // The order of the boxes must match the positions read in aplicaCadastros. Holders and
    // students alone give "1010".
    QString s;
    for (const QCheckBox *c : {chkTitular, chkDependentes, chkAlunos, chkPre})
        s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void TFrmPesqAss::recalculaBotaoNovo()
{
    // The button drops its menu exactly when "Titulares" and "Alunos" agree.
    btnNovo_NOVO->setProperty("abreMenu", chkTitular->isChecked() == chkAlunos->isChecked());
}

// With exactly one of holders and students checked, the kind of the new record is clear and the
// matching menu entry runs at once. With both or neither, the operator picks from the menu.
void TFrmPesqAss::btnNovoClick()
{
    if (chkAlunos->isChecked() && !chkTitular->isChecked())
        mnuNovoNaosocio->trigger();
    else if (chkTitular->isChecked() && !chkAlunos->isChecked())
        mnuNovoSocio->trigger();
    else
        popNovo->popup(btnNovo_NOVO->mapToGlobal(QPoint(0, btnNovo_NOVO->height())));
}

void TFrmPesqAss::novoCadastro()
{
    lblEscondidos->setText(QStringLiteral("Aguarde, abrindo tela para novo cadastro ..."));
    EscolheCadastro(true);
    lblEscondidos->clear();
}

// Runs on each showing of the form, also when EscolheCadastro shows it again; in selection mode
// FormActivate then returns without changing anything.
void TFrmPesqAss::showEvent(QShowEvent *event)
{
    TFormBase::showEvent(event);
    FormActivate();
}

void TFrmPesqAss::FormActivate()
{
    // In selection mode Configura_Somente_pesquisa has already chosen the page and hidden the
    // default-page box, so the steps below are skipped.
    if (SelecionaAssociados)
        return;
    const int clube = Padrao.codigoDoClube;
    // For these three clubs a default is stored when the read comes back empty; an existing value
    // is left as it is.
    if (clube == 109 || clube == 113 || clube == 166) {
        if (LeConfCPU(kChavePaginaPadrao, QString(), NADATB).isEmpty())
            GravaConfCPU(kChavePaginaPadrao, QStringLiteral("2"), QString(), true);
    }
    LeConfCPU(kChavePaginaPadrao, QString(), QStringLiteral("0"));
    // The stored value names a page of the suite's form; the integrated page opens always.
    AbrePagina(tsNovaPesquisa);
    // Since the box is checked here, closing the form stores "4" as the default page unless the
    // operator clears it.
    chkPadraoIntegrada->setChecked(true);
    edtPesquisa_NOVA->setFocus();
}

bool TFrmPesqAss::PaginaIntegradaAtiva() const
{
    // Compares the widget and not the tab index, so the answer holds even if the tabs change
    // places.
    return PageControl1->currentWidget() == tsNovaPesquisa;
}

void TFrmPesqAss::AbrePagina(QWidget *pagina)
{
    // Moving to another page also closes the current result, through the currentChanged handler.
    // If the page is already open no signal comes and the result stays.
    PageControl1->setCurrentWidget(pagina);
}

void TFrmPesqAss::FormCloseHandler()
{
    // closeEvent and done both come through here, and one way of closing can lead to the other.
    // The flag makes the base step and the saving run once per form object.
    if (fechou_)
        return;
    fechou_ = true;
    TFormBase::FormClose();
    if (!DM)
        return;
    // The default page belongs to normal use, so selection mode, where the box is hidden, leaves
    // the stored value alone.
    if (!SelecionaAssociados && chkPadraoIntegrada->isChecked())
        GravaConfCPU(kChavePaginaPadrao, QStringLiteral("4"), QString(), true);
    // Selection mode saves under a key that contains the caller's name. Each calling form thus
    // remembers its own kinds, and the choice of the normal search is not overwritten.
    if (gbCadastros->isEnabled()) {
        // As text, so that a leading "0" survives.
        if (SelecionaAssociados)
            GravaConfCPU(QStringLiteral("Guia Pesquisa ") + QuemChamou, flagsCadastros(), QString(), true);
        else
            GravaConfCPU(kChaveCadastros, flagsCadastros(), QString(), true);
    }
}

void TFrmPesqAss::closeEvent(QCloseEvent *event)
{
    FormCloseHandler();
    TFormBase::closeEvent(event);
}

void TFrmPesqAss::done(int result)
{
    // The settings are saved before the base class ends the dialog, while the boxes still show the
    // operator's last choice.
    FormCloseHandler();
    TFormBase::done(result);
}

// Returns true for a key that is used up here and false for one that should continue to the
// focused widget.
bool TFrmPesqAss::TeclaPressionada(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        AbrePaginaWeb(7, 2);
        return true;
    case Qt::Key_F2:
        // F2 is used up without any action, so it does not reach the focused widget.
        return true;
    case Qt::Key_F3:
        // Without an open result there is nothing to choose, but the key still counts as handled.
        if (qPesq.Active()) {
            lblEscondidos->setText(QStringLiteral("Aguarde, carregando o cadastro do associado selecionado ..."));
            EscolheCadastro(false);
            lblEscondidos->clear();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The grid moves its own cursor when it has the focus; elsewhere (the search box)
        // the keys move the result's cursor, so a row never moves twice.
        if (qPesq.Active() && !DBGrid1->hasFocus()) {
            if (event->key() == Qt::Key_Up)
                qPesq.Prior();
            else
                qPesq.Next();
            // The query's cursor has moved, so the grid's current row must follow. The resulting
            // row signal finds both already equal and does not move the query again.
            sincronizaGrade();
            DBGrid1->viewport()->update();
        }
        return false;
    case Qt::Key_PageDown:
        // Goes through the button's click, so the key takes the same path as the mouse, including
        // the error handling in executa.
        if (btnProx->isEnabled())
            btnProx->click();
        return false;
    case Qt::Key_PageUp:
        if (btnAnt->isEnabled())
            btnAnt->click();
        return false;
    default:
        return false;
    }
}

// Copies the chosen record, or the request for a new one, into this form and into DM, and then
// closes or stays open according to the mode. DM must exist. The choice is copied before the query
// is closed, because its fields cannot be read afterwards.
void TFrmPesqAss::EscolheCadastro(bool novo)
{
    // A second click or F3 that arrives while the first choice is still running is dropped;
    // otherwise the record could be handed over twice.
    if (escolhendo_)
        return;
    escolhendo_ = true;
    // Collecting several records, the form stays open for the next choice: it keeps on
    // screen under the message panel, since hiding a dialog ends its modal run.
    const bool continuaAberta = SelecionaAssociados && !SelecaoUnica && !novo;
    if (!continuaAberta)
        hide();
    MostraPainelMensagem(this, QStringLiteral("Aguarde, ..............."));
    DM->HoraInicio_carregamento = QDateTime::currentDateTime();
    if (novo) {
        // The code "-1" stands for a record that does not exist yet. DM's clausulaDependente keeps
        // its earlier value in this case.
        escolha_ = EscolhaPesquisa{true, QStringLiteral("-1"), DM->clausulaDependente, QString()};
        DM->clausulawhere = escolha_->codigo;
        NomeEscolhido.clear();
    } else if (qPesq.Active() && !qPesq.IsEmpty()) {
        EscolhaPesquisa escolha;
        // Relies on the code being the first column, which both statement builders keep. The name
        // and the dependant's code are found by column name and stay empty if the column is
        // missing.
        escolha.codigo = qPesq.Fields(0).AsString();
        escolha.nome = qPesq.HasField(QStringLiteral("Nome")) ? qPesq.FieldByName(QStringLiteral("Nome")).AsString() : QString();
        escolha.dependente =
            qPesq.HasField(QStringLiteral("codigodependente")) ? qPesq.FieldByName(QStringLiteral("codigodependente")).AsString() : QString();
        escolha_ = escolha;
        DM->clausulawhere = escolha.codigo;
        NomeEscolhido = escolha.nome;
        // For a holder's row the integrated and the other-fields statements both supply 0 here, so
        // a different value points to a dependant.
        DM->clausulaDependente = escolha.dependente;
    }
    if (PaginaIntegradaAtiva()) {
        DM->int_guarda1 = rgAtivoNovo->ItemIndex();
        DM->int_guarda2 = rgordemnovo->ItemIndex();
    } else {
        // The other-fields page has no such groups, so it hands over 0 and 1, the same values the
        // integrated page starts with: active members, ordered by name.
        DM->int_guarda1 = 0;
        DM->int_guarda2 = 1;
    }
    FechaPainelMensagem(this);
    // Released before the steps below, so that when the form stays open the next choice is
    // accepted.
    escolhendo_ = false;
    if (SelecionaAssociados) {
        if (continuaAberta) {
            // Collecting several records: the row goes to the selection panel and the form waits
            // for the next one.
            mnuSelecionaItemClick();
            return;
        }
        show();
        // The result is Rejected although a record was chosen. A caller must look at the stored
        // choice and not at the dialog result.
        done(QDialog::Rejected);
        return;
    }
    // Browse mode: the caller acts on the choice at once, so the form closes with it.
    qPesq.Close();
    // The model must reload after the close, or the grid would go on showing rows that the query
    // no longer has.
    Modelo->Recarrega();
    done(QDialog::Rejected);
}

void TFrmPesqAss::celulaClicada(const QModelIndex &indice)
{
    if (!indice.isValid() || !qPesq.Active())
        return;
    // Sets the record explicitly, since a click on the row that is already current brings no
    // row-changed signal.
    qPesq.MoveTo(indice.row() + 1);
    if (!SelecionaAssociados) {
        lblEscondidos->setText(QStringLiteral("Aguarde, carregando o cadastro selecionado ..."));
        // The grid is switched off while the choice runs, so a quick second click does not start
        // another one.
        DBGrid1->setEnabled(false);
        EscolheCadastro(false);
        DBGrid1->setEnabled(true);
        lblEscondidos->clear();
    } else if (SelecaoUnica) {
        // When a single record is wanted, one click is enough. When several are collected, a click
        // just moves to the row and a double click adds it.
        EscolheCadastro(false);
    }
}

void TFrmPesqAss::celulaDuploClique(const QModelIndex &indice)
{
    // In normal use the first click has already made the choice, so the double click is ignored.
    if (!indice.isValid() || !qPesq.Active() || !SelecionaAssociados)
        return;
    qPesq.MoveTo(indice.row() + 1);
    if (SelecaoUnica)
        EscolheCadastro(false);
    else
        mnuSelecionaItemClick();
}

// Turns the form into a picker for another form. It must be called before the form is shown,
// because FormActivate checks SelecionaAssociados and would otherwise apply the normal start
// settings.
void TFrmPesqAss::Configura_Somente_pesquisa(QWidget *Sender, bool unicoResultado, const QString &Cadastros)
{
    SelecaoUnica = unicoResultado;
    // The panel lists the collected records, so it is needed only when more than one may be
    // chosen.
    Painel_Seleciona->setVisible(!unicoResultado);
    btnNovo_NOVO->hide();
    AbrePagina(tsNovaPesquisa);
    chkPadraoIntegrada->hide();
    SelecionaAssociados = true;
    btnConfirmaSelecao->show();
    // Must be set before the flags are read, since the name is part of the settings key. Without a
    // sender the key ends after its fixed text.
    QuemChamou = Sender ? Sender->objectName() : QString();
    if (Sender)
        setWindowTitle(Sender->windowTitle());
    // The kinds given by the caller win over the saved ones, and "1110" applies when there are
    // neither.
    const QString flags = !Cadastros.isEmpty() ? Cadastros
                                               : LeConfCPU(QStringLiteral("Guia Pesquisa ") + QuemChamou, QString(),
                                                           QStringLiteral("1110"));
    // A box for students that FormCreate disabled stays unchecked, whatever these flags say.
    aplicaCadastros(flags);
}

// Wraps the actions that reach the database: searches, page steps and re-sorting by a column
// title.
void TFrmPesqAss::executa(const std::function<void()> &acao)
{
    // Errors of the database reach the operator as the application shows them; the form
    // goes back to a usable state.
    try {
        acao();
    } catch (const std::exception &erro) {
        // The action may have set a wait cursor and failed before removing it; with none set, this
        // call does nothing.
        QApplication::restoreOverrideCursor();
        lblEscondidos->clear();
        // An action that hid the grid while it worked would not reach its own step to show it
        // again after an error.
        DBGrid1->show();
        aplicacao::mostraErro(erro);
    }
}
