// The currency memo: its value, formats, entering and leaving, and the key filter.

#include "components/MemoPlus.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QRegularExpression>

#include <algorithm>
#include <limits>

TMemoPlus::TMemoPlus(QWidget *parent) : QPlainTextEdit(parent)
{
    resize(124, 28);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    QTextOption opcao = document()->defaultTextOption();
    opcao.setAlignment(Qt::AlignRight);
    document()->setDefaultTextOption(opcao);
    // The hint is read here, before a form sets it: a new field has two decimals.
    setPlainText(QStringLiteral("0,") + zeros());
    // The focus events call these rather than the methods directly, so a form that assigns its own
    // replaces the default treatment and may still call MemoPlusEnter or MemoPlusExit from it.
    OnEnter = [this] { MemoPlusEnter(); };
    OnExit = [this] { MemoPlusExit(); };
}

int TMemoPlus::Decimais() const
{
    bool ok = false;
    const int d = toolTip().trimmed().toInt(&ok);
    if (!ok)
        return 2;
    return d < 0 ? 0 : d;
}

QString TMemoPlus::Formata(Moeda valor, int decimais, bool agrupa)
{
    // Ten-thousandths to the decimals shown, rounding half away from zero.
    const bool negativo = valor.decimosDeMilesimo < 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest qint64, whose
    // positive counterpart does not fit the signed type.
    quint64 v = negativo ? 0 - static_cast<quint64>(valor.decimosDeMilesimo) : static_cast<quint64>(valor.decimosDeMilesimo);
    QString fracao;
    if (decimais < 4) {
        quint64 divisor = 1;
        for (int i = decimais; i < 4; ++i)
            divisor *= 10;
        // With 2 decimals the divisor is 100: 12345678 (1234.5678) gives 123456, and the remainder
        // 78 doubled reaches 100, so v becomes 123457; below, that splits into 1234 and the
        // fraction 57.
        v = v / divisor + ((v % divisor) * 2 >= divisor ? 1 : 0);
        quint64 escala = 1;
        for (int i = 0; i < decimais; ++i)
            escala *= 10;
        if (decimais > 0)
            fracao = QString::number(v % escala).rightJustified(decimais, QLatin1Char('0'));
        v /= escala;
    } else {
        fracao = QString::number(v % 10000).rightJustified(4, QLatin1Char('0')) + QString(decimais - 4, QLatin1Char('0'));
        v /= 10000;
    }
    QString inteira = QString::number(v);
    // Runs from the right, so the positions still to come do not shift: 1234567 gets separators at
    // 4 and then at 1.
    if (agrupa)
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, formatos::separadorMilhar);
    // A negative amount that rounds to nothing loses its sign: -40 (-0.0040) at two decimals is
    // written as zero without a minus.
    const bool zero = v == 0 && !fracao.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString texto = (negativo && !zero ? QStringLiteral("-") : QString()) + inteira;
    if (decimais > 0)
        texto += formatos::separadorDecimal + fracao;
    return texto;
}

bool TMemoPlus::LeValor(const QString &texto, Moeda &valor)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');
    quint64 inteira = 0, fracao = 0;
    int digitos = 0, decimais = 0;
    bool arredonda = false;
    constexpr quint64 limite = static_cast<quint64>(std::numeric_limits<qint64>::max()) / 10000;
    // isDigit also accepts digits of other scripts; the test below 128 keeps to 0-9.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos) {
        inteira = inteira * 10 + static_cast<quint64>(t[i].digitValue());
        // Checked at each digit, before inteira can wrap; valor is left untouched.
        if (inteira > limite)
            return false;
    }
    if (i < t.size() && t[i] == formatos::separadorDecimal) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos, ++decimais) {
            // Four decimals are kept and the fifth alone decides the rounding: 1,23456 keeps 2345
            // and ends as 12346 ten-thousandths; later digits are passed over.
            if (decimais < 4)
                fracao = fracao * 10 + static_cast<quint64>(t[i].digitValue());
            else if (decimais == 4)
                arredonda = t[i].digitValue() >= 5;
        }
    }
    // Anything left over, a thousands separator included, refuses the text. Digits on either side
    // of the decimal separator are enough, but a lone sign fails.
    if (i != t.size() || digitos == 0)
        return false;
    for (int d = std::min(decimais, 4); d < 4; ++d)
        fracao *= 10;
    const qint64 v = static_cast<qint64>(inteira * 10000 + fracao + (arredonda ? 1 : 0));
    valor = Moeda{negativo ? -v : v};
    return true;
}

Moeda TMemoPlus::tb_Valor() const
{
    return ValorMoeda(toPlainText().trimmed());
}

void TMemoPlus::Settb_Valor(Moeda valor)
{
    setPlainText(Formata(valor, Decimais(), true));
}

void TMemoPlus::selecionaTudo()
{
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TMemoPlus::posicionaCaret(int posicao, int selecao)
{
    QTextCursor c = textCursor();
    c.setPosition(posicao);
    if (selecao > 0)
        c.setPosition(posicao + selecao, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TMemoPlus::MemoPlusEnter()
{
    QString texto = toPlainText().trimmed();
    if (document()->blockCount() > 1)
        texto = document()->firstBlock().text().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0,") + zeros();
    // Setting the text anew drops the undo history and emits textChanged, so an unchanged text is
    // left alone.
    if (texto != toPlainText())
        setPlainText(texto);
    // With everything selected, the first digit typed replaces the whole value in keyPressEvent.
    selecionaTudo();
}

void TMemoPlus::MemoPlusExit()
{
    if (toPlainText().trimmed().isEmpty())
        setPlainText(QStringLiteral("0,") + zeros());
    // A first line that is not a plain amount (thousands grouped, say) stays as it is.
    Moeda valor;
    // Written ungrouped, so that LeValor can read it again at the next exit.
    if (LeValor(document()->firstBlock().text(), valor))
        setPlainText(Formata(valor, Decimais(), false));
}

void TMemoPlus::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter();
}

void TMemoPlus::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (OnExit)
        OnExit();
}

void TMemoPlus::keyPressEvent(QKeyEvent *event)
{
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString tecla = event->text();
    // Keys that type nothing (arrows, Delete, Home, Tab...) keep the memo's handling; Escape
    // goes on to the window, for its cancel button.
    if (!backspace && (tecla.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    event->accept();
    const QChar ch = backspace ? QChar(8) : tecla.at(0);
    const QString texto = toPlainText();
    // The position just after the comma, or 0 when there is none: 2 for 0,00.
    const int virgula = static_cast<int>(texto.indexOf(QLatin1Char(','))) + 1;
    const QTextCursor cursor = textCursor();
    const int caret = cursor.selectionStart();
    const int selecao = cursor.selectionEnd() - cursor.selectionStart();

    // A point counts as the comma. When a comma already stands, none is typed: the caret jumps
    // past it and selects the first decimal.
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) {
        if (virgula == 0)
            insertPlainText(QStringLiteral(","));
        else
            posicionaCaret(virgula, 1);
        return;
    }
    const bool digito = ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && tecla.size() == 1;
    if (!digito && !backspace)
        return;
    // An empty field passes this test too, as 0 equals 0.
    if (selecao == texto.size()) {
        // Everything selected: the typed digit is the new value; a backspace makes it zero.
        Settb_Valor(Moeda{digito ? ch.digitValue() * qint64(10000) : 0});
        // With two decimals a typed 7 gives 7,00 and the caret stands before the comma, so a
        // following 5 makes 75,00.
        posicionaCaret(1);
        return;
    }
    if (virgula > 0 && caret >= virgula) {
        // The decimals are overwritten, never inserted or removed.
        QString novo = texto;
        // At the end of the text there is nothing to overwrite: a digit is dropped there and a
        // backspace only steps back.
        if (caret < novo.size())
            novo[caret] = digito ? ch : QLatin1Char('0');
        if (novo != texto)
            setPlainText(novo);
        // setPlainText put the caret at the start, so it is placed again. With 1,50 and the caret
        // at 2, a 7 gives 1,70 and caret 3; a backspace at 3 zeroes that place and moves to 2.
        if (digito)
            posicionaCaret(caret < novo.size() ? caret + 1 : caret);
        else
            posicionaCaret(caret > 0 ? caret - 1 : 0);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
