#pragma once
// The waiting panel shown over a form during long operations, with the hourglass cursor.

#include <QLabel>
#include <QPoint>
#include <functional>

class QWidget;

// The panel this module creates: a movable, multi-line, bevelled panel named
// "PainelMensagemV8", owned by the form it is shown on.
class PainelMensagemV8 : public QLabel {
    Q_OBJECT
public:
    explicit PainelMensagemV8(QWidget *dono);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint arrasto_;
};

inline constexpr int LarguraPainelMensagem = 569;
inline constexpr int AlturaPainelMensagem = 97;

// Shows `texto` in the form's panel (created on first use), or in the caller's own panel,
// and lets pending messages run (unless `processaMensagens` is false: for a caller that
// serves the event loop itself and must keep timers out).
void MostraPainelMensagem(QWidget *form, const QString &texto, QLabel *painel = nullptr, bool processaMensagens = true);
// Replaces the text of `controle`, or of the form's panel, and repaints it.
void AtualizaPainelMensagem(QWidget *form, const QString &texto, QLabel *controle = nullptr);
// Restores the cursor; hides `controle`, or hides and destroys the form's panel.
void FechaPainelMensagem(QWidget *form, QWidget *controle = nullptr);
// Test seam: called with every text the panels show, in order.
void ObservaPainelMensagem(std::function<void(const QString &)> observador);

// The panel created last (null once destroyed).
PainelMensagemV8 *UltimoPainelMensagem();
