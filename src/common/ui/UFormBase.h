#pragma once
// TFormBase: the common ancestor of the program's dialog forms. A window centred on its screen that sees
// keys before its controls, a shared image list, a hook that follows the focused control,
// and a one-shot waiting panel for its first initialisation.

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>

class QKeyEvent;

class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget *parent = nullptr);
    ~TFormBase() override;

    // Called whenever the application's focused control changes, while this form owns the
    // process-wide focus hook. Does nothing here.
    virtual void ControleDeCor(QWidget *Sender);

    // Shows the panel "Aguarde, ..............." once, before the first initialisation is over.
    bool AtivaSplash();
    // Takes the panel down and marks the initialisation as over.
    void DesAtivaSplash();

    // The form that owns the focus hook (the base form created last, until a base form closes).
    static TFormBase *DonoDoGanchoDeFoco();

    // Key preview: the form sees keys before its controls (through TeclaPressionada).
    bool KeyPreview = true;
    QList<QIcon> ImageList;

protected:
    // Form creation and close, as the descendants call them first from their own handlers.
    void FormCreate();
    void FormClose();
    // A key pressed in any control of the form, before the control sees it; true stops it.
    virtual bool TeclaPressionada(QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool Inicializou_formulario_Base = false;
    bool fechado_ = false;
    bool centrado_ = false;
    // The key event last previewed and the control it went to: an event the control leaves
    // unhandled travels up to its parents, and the form must see it only once.
    const QEvent *teclaVista_ = nullptr;
    QPointer<QWidget> receptorDaTecla_;
};
