#pragma once
// TMemoPlus: a one-line money field on a memo. Right-aligned Brazilian-style amount, digits
// only, the decimals edited in overtype so their number never changes; its value is a
// fixed-point currency.

#include "common/LiteraisSql.h"

#include <QPlainTextEdit>
#include <functional>

class TMemoPlus : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    explicit TMemoPlus(QWidget *parent = nullptr);

    // The value, through the text.
    Moeda tb_Valor() const;
    void Settb_Valor(Moeda valor);

    // The hint's text is the number of decimals (2 when it is not a number).
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }
    int Decimais() const;

    QString Text() const { return toPlainText(); }
    void SetText(const QString &texto) { setPlainText(texto); }

    // Entering and leaving the field; a form may put its own handlers in their place.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    void MemoPlusEnter();
    void MemoPlusExit();

    // The amount written with `decimais` decimals, thousands grouped or not, with the
    // program's separators; halves of the last decimal kept round away from zero.
    static QString Formata(Moeda valor, int decimais, bool agrupa);
    // A plain amount: optional sign, digits, the decimal separator and digits, blanks
    // around; nothing else. False when the text is not one.
    static bool LeValor(const QString &texto, Moeda &valor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString zeros() const { return QString(Decimais(), QLatin1Char('0')); }
    void selecionaTudo();
    void posicionaCaret(int posicao, int selecao = 0);
};
