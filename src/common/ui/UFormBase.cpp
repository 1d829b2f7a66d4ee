#include "common/ui/UFormBase.h"

#include "common/ui/Cores.h"
#include "common/ui/PainelMensagem.h"
#include "common/ui/Tela.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>

namespace {

QPointer<TFormBase> &donoDoGancho()
{
    static QPointer<TFormBase> dono;
    return dono;
}

// One connection to the application's focus notification, handed to the hook's owner.
void conectaNotificacaoDeFoco()
{
    static bool conectado = false;
    if (conectado || !qApp)
        return;
    conectado = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *agora) {
        if (TFormBase *dono = donoDoGancho())
            dono->ControleDeCor(agora);
    });
}

} // namespace

TFormBase::TFormBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Formulario BASE"));
    resize(615, 251);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, cores::clBtnFace);
    paleta.setColor(QPalette::WindowText, cores::clNavy);
    setPalette(paleta);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(13);
    setFont(fonte);
    qApp->installEventFilter(this);
    FormCreate();
}

TFormBase::~TFormBase()
{
    // A form freed while it owns the hook would otherwise be called while its controls go,
    // when it is no longer a whole TFormBase.
    if (donoDoGancho() == this)
        donoDoGancho() = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
}

void TFormBase::FormCreate()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, false); // form style normal
    conectaNotificacaoDeFoco();
    donoDoGancho() = this;
}

void TFormBase::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    donoDoGancho() = nullptr;
}

TFormBase *TFormBase::DonoDoGanchoDeFoco()
{
    return donoDoGancho();
}

void TFormBase::ControleDeCor(QWidget *Sender)
{
    Q_UNUSED(Sender);
}

bool TFormBase::AtivaSplash()
{
    if (Inicializou_formulario_Base)
        return false;
    MostraPainelMensagem(this, QStringLiteral("Aguarde, ..............."));
    Inicializou_formulario_Base = true;
    return true;
}

void TFormBase::DesAtivaSplash()
{
    FechaPainelMensagem(this);
    Inicializou_formulario_Base = true;
}

bool TFormBase::TeclaPressionada(QKeyEvent *event)
{
    Q_UNUSED(event);
    return false;
}

bool TFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (KeyPreview && event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && isAncestorOf(widget)) {
            const bool subindo = event == teclaVista_ && receptorDaTecla_ && widget != receptorDaTecla_ &&
                                 widget->isAncestorOf(receptorDaTecla_);
            if (!subindo) {
                teclaVista_ = event;
                receptorDaTecla_ = widget;
                if (TeclaPressionada(static_cast<QKeyEvent *>(event)))
                    return true;
            }
        }
    }
    if (event->type() == QEvent::KeyRelease)
        teclaVista_ = nullptr;
    return QDialog::eventFilter(watched, event);
}

void TFormBase::showEvent(QShowEvent *event)
{
    // Centred when first shown, with the size its descendant gave it: centred at creation, a
    // form that grows afterwards would reach past the screen's right and bottom edges.
    if (!centrado_ && !event->spontaneous()) {
        centrado_ = true;
        tela::CentraNaTela(this);
    }
    QDialog::showEvent(event);
}

void TFormBase::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TFormBase::done(int result)
{
    FormClose();
    QDialog::done(result);
}
