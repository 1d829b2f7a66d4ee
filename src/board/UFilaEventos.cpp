#include "board/UFilaEventos.h"

#include "data/ExecucaoComPainel.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "common/ui/Fontes.h"
#include "common/LinhaComando.h"
#include "components/BitBtnPlus.h"
#include "data/UDM.h"
#include "face/LinkFacial.h"
#include "data/RecargaAoVivo.h"
#include "data/VigiaResposta.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TFrmFilaEventos *FrmFilaEventos = nullptr;

namespace {

// The board shows `fila` already: its cards in the same order and its court grid the same
// courts.
bool mostraOMesmo(const TFrmFilaEventos &quadro, const FilaDoLocal &fila)
{
    QList<PainelClicavel *> cartoes;
    for (PainelClicavel *c : quadro.sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        if (c->objectName().startsWith(QLatin1String("painel_familia_")))
            cartoes << c;
    if (cartoes.size() != fila.entradas.size())
        return false;
    std::sort(cartoes.begin(), cartoes.end(), [](const PainelClicavel *a, const PainelClicavel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (qsizetype i = 0; i < cartoes.size(); ++i)
        if (cartoes[i]->Tag != fila.entradas[i].codigo)
            return false;
    return quadro.MostraAsQuadras(fila);
}

} // namespace

PainelClicavel::PainelClicavel(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

void PainelClicavel::DefineCor(const QColor &cor)
{
    // A reload gives most cards the colour they have: asking for a repaint of each would cost
    // the reload more than everything else it does.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::Window) == cor)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, cor);
    setPalette(p);
    update();
}

QColor PainelClicavel::Cor() const
{
    return palette().color(QPalette::Window);
}

void PainelClicavel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicado();
    QLabel::mousePressEvent(event);
}

TFrmFilaEventos::TFrmFilaEventos(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), argumentos_(argumentos), linkFacial_(std::make_unique<LinkFacial>(*this, linhaComando::inicializaFacial(argumentos)))
{
    FrmFilaEventos = this;
    montaTela();
    montaMenus();
    // The board's own writes are announced too: a queue that reads as the board already shows
    // it is left as it is (with the gaps and places the board's own operations gave it).
    recargaAoVivo_ = new RecargaAoVivo(
        [this] {
            if (evento_selecionado == -1)
                return;
            VigiaResposta::Operacao limite;
            const std::optional<FilaDoLocal> fila = LeFilaSemReentrar();
            if (!fila || mostraOMesmo(*this, *fila))
                return;
            mantemMarcas_ = true;
            MostraFila(*fila);
            mantemMarcas_ = false;
        },
        [this] { return Ocupado(); }, this);
    recargaAoVivo_->DefineIntervalo(IntervaloRecargaMs, PrazoRecargaMs);
}

bool TFrmFilaEventos::Ocupado() const
{
    // Also while a statement waits for the server: the events that wait lets through run in
    // the middle of whatever operation sent the statement.
    return carregando_ || operacoes_ > 0 || QApplication::activeModalWidget() != nullptr || execucaoComPainel::emAndamento();
}

void TFrmFilaEventos::MostraStatus(const QString &texto)
{
    lblBio->setText(texto);
}

void TFrmFilaEventos::RepintaStatus()
{
    lblBio->repaint();
}

void TFrmFilaEventos::IncluiIdentificado(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria)
{
    // Its card goes on the board itself; the entry is checked against the waiting ones as
    // one typed at the desk.
    Inclui_Nome(true, Cota, Nome, Equipe, Categoria, -1, this);
}

void TFrmFilaEventos::acompanhaLocal()
{
    fb::Connection *conexao = nullptr;
    if (DM && DM->SQLConnection1.TemConexao())
        conexao = &DM->SQLConnection1.Conexao();
    recargaAoVivo_->Acompanha(conexao, evento_selecionado);
}

void TFrmFilaEventos::montaMenus()
{
    // Each operation of the menus marks the board busy while it runs.
    auto operacao = [this](void (TFrmFilaEventos::*acao)()) {
        return [this, acao] {
            ++operacoes_;
            struct Fim {
                int &n;
                ~Fim() { --n; }
            } fim{operacoes_};
            // The answer limit bounds the operation as a whole, not each of its calls.
            VigiaResposta::Operacao limite;
            (this->*acao)();
        };
    };
    QMenu *usuario = menuBar()->addMenu(QStringLiteral("Funções do Usuário"));
    SelecioneoLocal1 = usuario->addAction(QStringLiteral("Selecione o Local"));
    SelecioneoLocal1->setEnabled(false);
    EntradanaFila1 = usuario->addAction(QStringLiteral("Entrada na Fila"));
    connect(EntradanaFila1, &QAction::triggered, this, operacao(&TFrmFilaEventos::EntradanaFila1Click));
    RealizaEntrada = usuario->addAction(QStringLiteral("Confirma a Entrada na Quadra"));
    connect(RealizaEntrada, &QAction::triggered, this, operacao(&TFrmFilaEventos::RealizaEntradaClick));
    RegistraSadadeQuadra1 = usuario->addAction(QStringLiteral("Registra Saída de Quadra"));
    connect(RegistraSadadeQuadra1, &QAction::triggered, this, operacao(&TFrmFilaEventos::RegistraSadadeQuadra1Click));

    QMenu *administrativo = menuBar()->addMenu(QStringLiteral("Funções Administrativas"));
    LimpalistadoEvento1 = administrativo->addAction(QStringLiteral("Limpa lista do Evento"));
    connect(LimpalistadoEvento1, &QAction::triggered, this, operacao(&TFrmFilaEventos::LimpalistadoEvento1Click));
    RealizaSorteio1 = administrativo->addAction(QStringLiteral("Realiza Sorteio"));
    connect(RealizaSorteio1, &QAction::triggered, this, operacao(&TFrmFilaEventos::RealizaSorteio1Click));
    RemoveInscricoesSelecionadas1 = administrativo->addAction(QStringLiteral("Remove Inscrições Selecionadas"));
    connect(RemoveInscricoesSelecionadas1, &QAction::triggered, this, operacao(&TFrmFilaEventos::RemoveInscricoesSelecionadas));
    HistoricoSorteios1 = administrativo->addAction(QStringLiteral("Histórico de sorteios"));
    connect(HistoricoSorteios1, &QAction::triggered, this, operacao(&TFrmFilaEventos::HistoricoSorteios1Click));
    TemposDeJogo1 = administrativo->addAction(QStringLiteral("Tempos de jogo"));
    connect(TemposDeJogo1, &QAction::triggered, this, operacao(&TFrmFilaEventos::TemposDeJogo1Click));
    PainelPublico1 = administrativo->addAction(QStringLiteral("Painel público"));
    PainelPublico1->setCheckable(true);
    connect(PainelPublico1, &QAction::triggered, this, &TFrmFilaEventos::PainelPublico1Click);
    VozPainel1 = administrativo->addAction(QStringLiteral("Voz do painel"));
    connect(VozPainel1, &QAction::triggered, this, operacao(&TFrmFilaEventos::VozPainel1Click));
    Estatisticas1 = administrativo->addAction(QStringLiteral("Estatísticas"));
    connect(Estatisticas1, &QAction::triggered, this, operacao(&TFrmFilaEventos::Estatisticas1Click));
}

bool TFrmFilaEventos::eventFilter(QObject *watched, QEvent *event)
{
    // Pictures and labels of the board's cards mark their card when clicked.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        MarcaCartao(watched);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

TFrmFilaEventos::~TFrmFilaEventos()
{
    if (FrmFilaEventos == this)
        FrmFilaEventos = nullptr;
    // Its request lives on the data module's connection.
    recargaAoVivo_->Para();
}

void TFrmFilaEventos::montaTela()
{
    setObjectName(QStringLiteral("FrmFilaEventos"));
    setWindowTitle(QStringLiteral("Seleciona grupo"));
    resize(1065, 735);
    setFont(Fonte("Arial", 16));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, cores::clBtnFace);
    paleta.setColor(QPalette::WindowText, cores::clNavy);
    setPalette(paleta);

    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    setCentralWidget(centro);
    auto *coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // The bar scrolls sideways when its locations do not fit the board's width.
    rolagemLocais = new QScrollArea(centro);
    rolagemLocais->setObjectName(QStringLiteral("rolagemLocais"));
    rolagemLocais->setFrameShape(QFrame::NoFrame);
    rolagemLocais->setWidgetResizable(false);
    rolagemLocais->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagemLocais->setFixedHeight(113);
    Panel1 = new QFrame();
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(width(), 113);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rolagemLocais->setWidget(Panel1);
    coluna->addWidget(rolagemLocais);

    Panel2 = new PainelClicavel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(1, 1, 113, 111);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setCursor(Qt::PointingHandCursor);
    connect(static_cast<PainelClicavel *>(Panel2), &PainelClicavel::clicado, this, &TFrmFilaEventos::Panel2Click);

    GroupBox1 = new QGroupBox(centro);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedHeight(88);
    auto *grade = new QVBoxLayout(GroupBox1);
    grade->setContentsMargins(2, 2, 2, 2);
    sg1 = new QTableWidget(2, 1, GroupBox1);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->horizontalHeader()->hide();
    sg1->verticalHeader()->hide();
    sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1->horizontalHeader()->setDefaultSectionSize(95);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->hide();
    grade->addWidget(sg1);
    coluna->addWidget(GroupBox1);

    sb = new QScrollArea(centro);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setWidgetResizable(false);
    sb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *cartoes = new QWidget();
    cartoes->setObjectName(QStringLiteral("sb_conteudo"));
    sb->setWidget(cartoes);
    coluna->addWidget(sb, 1);

    lblBio = new QLabel(QStringLiteral("-"), centro);
    lblBio->setObjectName(QStringLiteral("lblBio"));
    lblBio->setFixedHeight(20);
    lblBio->setFont(Fonte("MS Sans Serif", 16, true));
    QPalette preto = lblBio->palette();
    preto.setColor(QPalette::WindowText, cores::clBlack);
    lblBio->setPalette(preto);
    coluna->addWidget(lblBio);

    Panel9 = new QFrame(centro);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFixedHeight(52);
    Panel9->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Button2 = new QPushButton(QStringLiteral("Desmarca todos"), Panel9);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(8, 9, 160, 33);
    Button1 = new QPushButton(QStringLiteral("Marca todos"), Panel9);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(176, 9, 160, 33);
    // The OK button has no action; the close-kind button closes the board, which ends the
    // program. Both show the cut top-right corner with the closed-state triangle.
    BitBtnPlus1 = new TBitBtnPlus(Panel9);
    BitBtnPlus1->setObjectName(QStringLiteral("BitBtnPlus1"));
    BitBtnPlus1->SetKind(bkOK);
    BitBtnPlus1->SetPlaceConer(pcTopRight);
    BitBtnPlus1->setGeometry(700, 9, 170, 33);
    BitBtnPlus2 = new TBitBtnPlus(Panel9);
    BitBtnPlus2->setObjectName(QStringLiteral("BitBtnPlus2"));
    BitBtnPlus2->SetKind(bkClose);
    BitBtnPlus2->SetPlaceConer(pcTopRight);
    BitBtnPlus2->setGeometry(880, 9, 170, 33);
    connect(Button1, &QPushButton::clicked, this, &TFrmFilaEventos::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmFilaEventos::Button2Click);
    coluna->addWidget(Panel9);

    montaTimerQuadras();
    acompanhaTamanho();
}

void TFrmFilaEventos::FormCreate()
{
    // 1-4
    Panel2->setText(QStringLiteral("Fecha Fila"));
    evento_selecionado = -1;
    // 5. No usable database: the board stays empty.
    if (!DM || DM->SemBancoUtilizavel() || aplicacao::terminoSolicitado())
        return;
    // A card's photo is decoded only as large as the card shows it.
    DM->TamanhoFotoMiniatura = QSize(150, 200);
    // 6. Wait for the data module's configuration, letting its timer run.
    while (!DM->Configuracoes_realizadas) {
        if (aplicacao::terminoSolicitado() || DM->SemBancoUtilizavel())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // 7.
    Cor1 = cores::clBtnFace;
    Cor2 = cores::clHighlight;
    CorEquipe = Cor1;
    // 8. The location bar; 9. the face link, when there is a location to queue into.
    if (MontaBarraDeLocais())
        linkFacial_->Inicia();
    // 10. A team half registered when the program last ended, left in the queue.
    AvisaInscricoesPendentes();
}
