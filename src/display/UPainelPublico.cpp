// The public display: its reads and photos, live following, waiting for the database, and
// refusing input.

#include "display/UPainelPublico.h"

#include "common/Aleatorio.h"
#include "common/ui/Aplicacao.h"
#include "data/UDM.h"
#include "data/RecargaAoVivo.h"
#include "display/FalaChamada.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
// The size photos are read at: a card's, larger than the display shows them on most screens.
const QSize kFotoLida(150, 200);
} // namespace

TFrmPainelPublico::TFrmPainelPublico(TDM &dm, int evento, std::function<bool()> ocupado, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      dm_(dm), evento_(evento), ocupado_(std::move(ocupado))
{
    setObjectName(QStringLiteral("FrmPainelPublico"));
    setWindowTitle(QStringLiteral("Painel público"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BlankCursor);
    resize(1280, 720);
    if (parent) {
        // A companion of the board: ends with it and does not keep the program running.
        setAttribute(Qt::WA_QuitOnClose, false);
        parent->installEventFilter(this);
    }
    recarga_ = new RecargaAoVivo([this] { le(); }, [this] { return ocupado_ && ocupado_(); }, this);
    // A lost attachment may be the server gone: a read tells, and shows the wait if so (after
    // the listener's delivery has ended, as the read may attach again).
    connect(recarga_, &RecargaAoVivo::interrompida, this, &TFrmPainelPublico::Recarrega, Qt::QueuedConnection);
    tempos_.setInterval(kTemposMs);
    connect(&tempos_, &QTimer::timeout, this, &TFrmPainelPublico::AtualizaTempos);
    novaTentativa_.setInterval(kNovaTentativaMs);
    connect(&novaTentativa_, &QTimer::timeout, this, &TFrmPainelPublico::Recarrega);
    tempoChamada_.setSingleShot(true);
    tempoChamada_.setInterval(kChamadaMs);
    connect(&tempoChamada_, &QTimer::timeout, this, &TFrmPainelPublico::mostraProximaChamada);
    fala_ = new FalaChamada(this);
    monta();
}

TFrmPainelPublico::~TFrmPainelPublico()
{
    // Its request lives on the data module's connection.
    recarga_->Para();
}

bool TFrmPainelPublico::Inicia()
{
    while (!dm_.Configuracoes_realizadas) {
        if (aplicacao::terminoSolicitado() || dm_.SemBancoUtilizavel())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    if (aplicacao::terminoSolicitado() || dm_.SemBancoUtilizavel() || !dm_.SQLConnection1.TemConexao())
        return false;
    fala_->Configura(falaChamada::LeAjuste());
    recarga_->Acompanha(&dm_.SQLConnection1.Conexao(), evento_);
    tempos_.start();
    Recarrega();
    return true;
}

QScreen *TFrmPainelPublico::TelaAoLado(QScreen *doQuadro)
{
    for (QScreen *tela : QGuiApplication::screens())
        if (tela != doQuadro)
            return tela;
    return doQuadro ? doQuadro : QGuiApplication::primaryScreen();
}

void TFrmPainelPublico::Exibe(QScreen *tela)
{
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    if (tela) {
        setScreen(tela);
        setGeometry(tela->geometry());
    }
    // showFullScreen() would also ask for activation, which a window that takes no focus
    // refuses.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowFullScreen);
    show();
}

void TFrmPainelPublico::Recarrega()
{
    recarga_->Pede();
}

void TFrmPainelPublico::le()
{
    QList<painelPublico::Chamada> novas;
    try {
        painelPublico::LeituraPainel leitura = painelPublico::Le(dm_, evento_, &cacheDuracoes_);
        // The courts taken since the last read are called; those already taken when the
        // display opened are not.
        if (lido_)
            novas = painelPublico::ChamadasNovas(leitura_.fila.quadras, leitura.fila.quadras);
        leitura_ = std::move(leitura);
    } catch (const std::exception &) {
        // The database is away (or refuses the read): no stale queue and no message box on
        // a screen nobody operates; the reads are tried again until one goes through.
        aguardando_ = true;
        if (!novaTentativa_.isActive())
            novaTentativa_.start();
        monta();
        return;
    }
    aguardando_ = false;
    lido_ = true;
    novaTentativa_.stop();
    leFotos();
    monta();
    enfileiraChamadas(novas);
}

QList<PessoaDaFoto> TFrmPainelPublico::pessoasMostradas() const
{
    const QList<painelPublico::EquipeNaFila> equipes = painelPublico::EquipesDaFila(leitura_.fila.entradas);
    QList<PessoaDaFoto> pessoas;
    for (int i = 0; i < equipes.size() && i < colunasDaFila(); ++i)
        for (const EntradaDaFila &e : equipes[i].membros)
            if (!pessoas.contains(PessoaDaEntrada(e)))
                pessoas.append(PessoaDaEntrada(e));
    return pessoas;
}

bool TFrmPainelPublico::faltamFotos() const
{
    const QList<PessoaDaFoto> pessoas = pessoasMostradas();
    return std::any_of(pessoas.cbegin(), pessoas.cend(),
                       [this](const PessoaDaFoto &p) { return !fotos_.contains(p) && !semFoto_.contains(p); });
}

void TFrmPainelPublico::leFotos()
{
    const QList<PessoaDaFoto> mostradas = pessoasMostradas();
    const QSet<PessoaDaFoto> vistos(mostradas.cbegin(), mostradas.cend());
    QList<PessoaDaFoto> faltam;
    for (const PessoaDaFoto &m : mostradas)
        if (!fotos_.contains(m) && !semFoto_.contains(m))
            faltam.append(m);
    // Members no longer shown let their photos go.
    for (auto it = fotos_.begin(); it != fotos_.end();)
        it = vistos.contains(it.key()) ? std::next(it) : fotos_.erase(it);
    for (auto it = semFoto_.begin(); it != semFoto_.end();)
        it = vistos.contains(*it) ? std::next(it) : semFoto_.erase(it);
    if (faltam.isEmpty())
        return;
    QHash<PessoaDaFoto, MiniaturaCartao> novas;
    try {
        novas = leitorFila::LeMiniaturas(dm_, faltam, kFotoLida);
    } catch (const std::exception &) {
        // Shown without them now; the next read asks again.
        return;
    }
    for (const PessoaDaFoto &m : faltam) {
        if (novas.contains(m))
            fotos_.insert(m, novas.value(m));
        else
            semFoto_.insert(m);
    }
}

void TFrmPainelPublico::AtualizaTempos()
{
    mostraTempos();
}

void TFrmPainelPublico::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    monta();
    // More teams may fit now: their photos come with a read.
    if (lido_ && !aguardando_ && faltamFotos())
        QTimer::singleShot(0, this, [this] { Recarrega(); });
}

void TFrmPainelPublico::closeEvent(QCloseEvent *event)
{
    // The window system's close (a key or a button on the TV's side) is refused: the display
    // is closed from the board, or ends with the program.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TFrmPainelPublico::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

bool TFrmPainelPublico::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Close)
        // Looked at once the close is decided: a close the board refuses leaves it open.
        QTimer::singleShot(0, this, [this] {
            if (parentWidget() && !parentWidget()->isVisible())
                close();
        });
    return QWidget::eventFilter(watched, event);
}
