/*
 * Checks what forms get from TFormBase: the default look, a splash shown at most once, a hook that
 * reports focus changes, and a first look at keys. The focus hook has a single owner for the whole
 * program, and constructing a form takes it from the one before. FormDeTeste overrides the two
 * callbacks and records what reaches them.
 */
#include "common/ui/Cores.h"
#include "common/ui/PainelMensagem.h"
#include "common/ui/UFormBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class FormDeTeste : public TFormBase {
public:
    void ControleDeCor(QWidget *Sender) override { focados << Sender; }
    bool TeclaPressionada(QKeyEvent *event) override
    {
        teclas << event->key();
        // Returning true consumes the key, so F1 stops at the form while other keys go on to the
        // control.
        return event->key() == Qt::Key_F1;
    }
    QList<QWidget *> focados;
    QList<int> teclas;
};

} // namespace

TEST(TFormBase, LooksLikeTheSuiteForms)
{
    TFormBase form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Formulario BASE"));
    EXPECT_EQ(form.size(), QSize(615, 251));
    EXPECT_EQ(form.palette().color(QPalette::Window), cores::clBtnFace);
    EXPECT_EQ(form.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form.font().pixelSize(), 13);
    EXPECT_TRUE(form.KeyPreview);
}

TEST(TFormBase, SplashShowsOnlyOnce)
{
    TFormBase form;
    EXPECT_TRUE(form.AtivaSplash());
    auto *painel = form.findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8"));
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->text(), QStringLiteral("Aguarde, ..............."));
    // The answer is false while the panel is still up, and it stays false once the panel has been
    // closed.
    EXPECT_FALSE(form.AtivaSplash());
    form.DesAtivaSplash();
    EXPECT_EQ(form.findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8")), nullptr);
    EXPECT_FALSE(form.AtivaSplash());

    TFormBase outro;
    // Closing the splash before it was ever shown also uses up its single showing.
    outro.DesAtivaSplash();
    EXPECT_FALSE(outro.AtivaSplash());
    EXPECT_EQ(outro.findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8")), nullptr);
}

TEST(TFormBase, FocusHookBelongsToTheLastFormUntilABaseFormCloses)
{
    FormDeTeste primeiro;
    FormDeTeste segundo;
    EXPECT_EQ(TFormBase::DonoDoGanchoDeFoco(), &segundo);

    auto *edit = new QLineEdit(&segundo);
    segundo.show();
    // A control gains focus only in an active window, so the form is activated before setFocus.
    QApplication::setActiveWindow(&segundo);
    edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(segundo.focados.contains(edit));
    EXPECT_TRUE(primeiro.focados.isEmpty());

    // This form is not the hook's owner and was never shown, yet closing it clears the hook of the
    // other one.
    primeiro.close(); // any base form that closes clears the hook
    EXPECT_EQ(TFormBase::DonoDoGanchoDeFoco(), nullptr);
    segundo.focados.clear();
    // Setting focus on a control that has it already changes nothing, so it is cleared first to
    // force a new change that a live hook would report.
    edit->clearFocus();
    edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(segundo.focados.isEmpty());
}

TEST(TFormBase, SeesKeysBeforeItsControls)
{
    FormDeTeste form;
    auto *edit = new QLineEdit(&form);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The event is sent straight to the edit, so the form needs neither to be shown nor to have
    // focus.
    QApplication::sendEvent(edit, &f1);
    QApplication::sendEvent(edit, &a);
    EXPECT_EQ(form.teclas, (QList<int>{Qt::Key_F1, Qt::Key_A}));
    EXPECT_EQ(edit->text(), QStringLiteral("a")); // F1 was taken by the form, "a" went on
}

TEST(TFormBase, SeesAKeyOnceWhileItTravelsUpToTheParents)
{
    FormDeTeste form;
    auto *painel = new QWidget(&form);
    auto *edit = new QLineEdit(painel);
    // The line edit leaves Page Down to its parents; the form previews it once.
    QKeyEvent pagina(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    // An ignored key press is offered to the edit, then to painel, then to the form, so a preview
    // at each step would record it three times.
    QApplication::sendEvent(edit, &pagina);
    EXPECT_EQ(form.teclas, QList<int>{Qt::Key_PageDown});
    // The platform may hand the next key press in the same event object.
    QApplication::sendEvent(edit, &pagina);
    // Remembering only the address of the last event would drop this second press, as both share
    // one object.
    EXPECT_EQ(form.teclas.size(), 2);
}

TEST(TFormBase, AFormFreedWhileOpenAndFocusedLeavesTheFocusHook)
{
    // Allocated on the heap so that it can be destroyed while it is open and its edit holds the
    // focus.
    auto *form = new FormDeTeste;
    auto *edit = new QLineEdit(form);
    form->show();
    QApplication::setActiveWindow(form);
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(TFormBase::DonoDoGanchoDeFoco(), form);
    ASSERT_TRUE(form->focados.contains(edit));
    // Its controls go while it is torn down: the hook must not reach the half-freed form.
    delete form;
    QLineEdit outro;
    outro.show();
    // A new focus change after the deletion is what would run a hook left pointing at the freed
    // form.
    QApplication::setActiveWindow(&outro);
    outro.setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(outro.hasFocus());
}
