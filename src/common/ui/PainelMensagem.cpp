/*
 * Shows a progress message over a form, changes its text and takes it away, with the wait cursor
 * on in between. A form carries at most one panel created here, found again by object name;
 * callers may pass a label of their own instead. MostraPainelMensagem begins the cycle and
 * FechaPainelMensagem must end it, since the cursor stays changed until then. Shown and updated
 * texts also go to an optional observer.
 */
#include "common/ui/PainelMensagem.h"

#include "common/ui/Cores.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QString kNome = QStringLiteral("PainelMensagemV8");

// A QPointer turns null by itself when the panel is deleted, so no stale pointer is handed out.
QPointer<PainelMensagemV8> &ultimo()
{
    static QPointer<PainelMensagemV8> p;
    return p;
}

std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> o;
    return o;
}

void observa(const QString &texto)
{
    if (observador())
        observador()(texto);
}

void cursorDeEspera()
{
    // Override cursors stack up; the test avoids another layer when the wait cursor is already on
    // top.
    if (!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() != Qt::WaitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void cursorNormal()
{
    // Empties the whole stack, including override cursors set elsewhere in the program.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

PainelMensagemV8 *painelDoForm(QWidget *form)
{
    // Direct children only, so a panel inside a nested form is not mistaken for this form's own.
    return form->findChild<PainelMensagemV8 *>(kNome, Qt::FindDirectChildrenOnly);
}

// Size, centring, bevel, border and caption font shared by both kinds of panel.
void aparencia(QLabel *painel, QWidget *form, const QColor &cor)
{
    painel->resize(LarguraPainelMensagem, AlturaPainelMensagem);
    painel->move((form->width() - LarguraPainelMensagem) / 2, (form->height() - AlturaPainelMensagem) / 2);
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setLineWidth(3);
    painel->setAlignment(Qt::AlignCenter);
    painel->setWordWrap(true);
    painel->setAutoFillBackground(true);
    QPalette paleta = painel->palette();
    paleta.setColor(QPalette::Window, cor);
    paleta.setColor(QPalette::WindowText, cores::clNavy);
    painel->setPalette(paleta);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(16);
    fonte.setStyleHint(QFont::SansSerif);
    painel->setFont(fonte);
}

void mostraNaFrente(QLabel *painel, QWidget *form)
{
    // setParent hides a widget whose parent changes, so it has to come before setVisible.
    painel->setParent(form);
    painel->setVisible(true);
    painel->raise();
    painel->repaint();
}

} // namespace

PainelMensagemV8::PainelMensagemV8(QWidget *dono) : QLabel(dono)
{
    setObjectName(kNome);
}

void PainelMensagemV8::mousePressEvent(QMouseEvent *event)
{
    arrasto_ = event->position().toPoint();
}

void PainelMensagemV8::mouseMoveEvent(QMouseEvent *event)
{
    // Pressed at (10,5) and now at (14,9), the panel shifts by (4,4), which keeps the grabbed
    // point under the mouse.
    if (event->buttons() & Qt::LeftButton)
        move(mapToParent(event->position().toPoint() - arrasto_));
}

void MostraPainelMensagem(QWidget *form, const QString &texto, QLabel *painel, bool processaMensagens)
{
    if (!form)
        return;
    observa(texto);
    cursorDeEspera();
    if (painel) {
        aparencia(painel, form, cores::clYellow);
        painel->setAttribute(Qt::WA_OpaquePaintEvent, false);
        painel->setText(texto);
        mostraNaFrente(painel, form);
    } else if (PainelMensagemV8 *existente = painelDoForm(form)) {
        // An existing panel keeps its colour and position, even after being dragged.
        existente->setVisible(true);
        existente->setText(texto);
        existente->raise();
        existente->repaint();
    } else {
        auto *novo = new PainelMensagemV8(form);
        ultimo() = novo;
        aparencia(novo, form, cores::clMoneyGreen);
        novo->setText(texto);
        mostraNaFrente(novo, form);
    }
    form->repaint();
    if (processaMensagens)
        QCoreApplication::processEvents();
}

void AtualizaPainelMensagem(QWidget *form, const QString &texto, QLabel *controle)
{
    if (!form)
        return;
    observa(texto);
    if (controle) {
        controle->setText(texto);
        controle->repaint();
    } else if (PainelMensagemV8 *painel = painelDoForm(form)) {
        painel->setText(texto);
        painel->repaint();
    }
    // Runs pending events, so other code of the program may execute before this returns.
    QCoreApplication::processEvents();
}

void FechaPainelMensagem(QWidget *form, QWidget *controle)
{
    if (!form)
        return;
    cursorNormal();
    if (controle) {
        // The caller's label is just hidden, as it belongs to the caller; a panel created here is
        // deleted.
        controle->hide();
    } else if (PainelMensagemV8 *painel = painelDoForm(form)) {
        painel->hide();
        delete painel;
    }
}

void ObservaPainelMensagem(std::function<void(const QString &)> o)
{
    // An empty function ends the observing.
    observador() = std::move(o);
}

PainelMensagemV8 *UltimoPainelMensagem()
{
    return ultimo();
}
