/*
 * Builds the pieces of SQL statements as text and converts the numbers, money and card identifiers
 * that go into them. Values become literals through SqlTexto, SqlInteiro and SqlData, with
 * SqlAspas doing the quoting; table and column names go through IdentificadorSql, which refuses
 * instead of quoting. Money is parsed in whole ten-thousandths, so no binary fraction creeps in.
 * Parsing follows the separators in `formatos`, while DecimalPonto writes a point whatever they
 * are.
 */
#include "common/LiteraisSql.h"

#include "common/Erros.h"

#include <QSysInfo>
#include <cmath>

bool SoNumeros(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    // Compared with ASCII digits on purpose: QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString IdentificadorSql(const QString &nome)
{
    bool valido = !nome.isEmpty() && nome.size() <= 31;
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_'))
            valido = false;
    }
    // A name stands in the statement without quotes, so a blank, quote or semicolon in it would
    // change the statement itself.
    if (!valido)
        throw ErroArgumento(QStringLiteral("Nome inválido para tabela ou coluna do banco de dados: \"%1\".\r"
                                           "Use apenas letras, números e \"_\", com até 31 caracteres.")
                                .arg(nome));
    return nome;
}

QString SqlAspas(const QString &texto)
{
    QString t = texto;
    // Inner quotes are doubled before the outer ones are added: D'Avila becomes 'D''Avila'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

namespace {
QString terminacao(bool virgula, bool fecha)
{
    return QString(virgula ? QStringLiteral(",") : QString()) + (fecha ? QStringLiteral(");") : QString());
}
} // namespace

QString SqlTexto(const QString &texto, int limite, bool virgula, bool fecha)
{
    QString literal;
    // `limite` also selects the kind of literal: -1 writes an unquoted integer, 0 when the text is
    // not one; 0 quotes the text at full length; a positive value is the greatest length.
    if (limite == -1) {
        bool ok = false;
        const int v = texto.trimmed().toInt(&ok);
        literal = QString::number(ok ? v : 0);
    } else if (limite != 0) {
        // Cut before quoting, so the limit counts the value's own characters and cannot split a
        // doubled quote: D'Avila with limit 3 gives 'D''A'.
        literal = SqlAspas(texto.trimmed().left(limite));
    } else {
        literal = SqlAspas(texto.trimmed());
    }
    return literal + terminacao(virgula, fecha);
}

QString SqlInteiro(int valor, bool virgula, bool fecha)
{
    return QString::number(valor) + terminacao(virgula, fecha);
}

QString SqlData(bool hora, const QDateTime &valor)
{
    const QString d = formatos::separadorData, t = formatos::separadorHora;
    // Month first: with "/" as separator, 5 March 2024 becomes '03/05/2024'. An invalid date gives
    // an empty literal.
    QString formato = QStringLiteral("MM") + d + QStringLiteral("dd") + d + QStringLiteral("yyyy");
    if (hora)
        formato += QStringLiteral(" HH") + t + QStringLiteral("mm") + t + QStringLiteral("ss.zzz");
    return SqlAspas(valor.toString(formato));
}

int ProximoParametro(int n)
{
    // One counter serves all callers: ProximoParametro(0) starts a numbering, then -9999 yields 1,
    // 2, 3. A numbering has to be finished before another one starts.
    static int contador = 0;
    if (n == -9999)
        return ++contador;
    contador = n;
    return n;
}

namespace {

// Parses a decimal text with the given separator into ten-thousandths; false when it is not
// a number. Digits past the fourth decimal round half away from zero.
bool paraDecimosDeMilesimo(const QString &texto, QChar separador, qint64 &resultado)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype posicao = t.indexOf(separador);
    const QString inteira = posicao < 0 ? t : t.left(posicao);
    const QString fracao = posicao < 0 ? QString() : t.mid(posicao + 1);
    // Either side of the separator may be missing (",5" or "5,"), but not both.
    if (inteira.isEmpty() && fracao.isEmpty())
        return false;
    // Also rejects a second separator, which is left in `fracao` and is no digit.
    for (const QString &parte : {inteira, fracao})
        for (const QChar c : parte)
            if (!c.isDigit())
                return false;
    qint64 v = 0;
    for (const QChar c : inteira) {
        v = v * 10 + c.digitValue();
        if (v > 922337203685477LL)
            return false;
    }
    v *= 10000;
    // Missing decimals count as 0: "12,34" gives 120000 + 3000 + 400 = 123400.
    for (int i = 0; i < 4; ++i)
        v += (i < fracao.size() ? fracao[i].digitValue() : 0) * static_cast<qint64>(std::pow(10, 3 - i));
    // Only the fifth decimal decides. The sign is applied afterwards, so negative amounts round
    // away from zero as well.
    if (fracao.size() > 4 && fracao[4].digitValue() >= 5)
        ++v;
    resultado = negativo ? -v : v;
    return true;
}

} // namespace

Moeda ValorMoeda(const QString &texto)
{
    QString s = texto.trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    s.remove(QStringLiteral("R$"));
    // The separator that is not the decimal one is taken as grouping and dropped: "1.234" is 1234
    // with a decimal comma, but 1.234 with a decimal point.
    if (formatos::separadorDecimal == QLatin1Char(','))
        s.remove(QLatin1Char('.'));
    else
        s.remove(QLatin1Char(','));
    if (s.trimmed().startsWith(QLatin1Char('('))) {
        const QString t = s.trimmed();
        const qsizetype fim = t.indexOf(QLatin1Char(')'));
        // Brackets mean a negative amount: "(1.234,50)" with a decimal comma becomes "-1234,50",
        // that is -12345000 ten-thousandths. Text after the closing bracket is dropped, and a
        // missing one is tolerated.
        s = QLatin1Char('-') + t.mid(1, fim < 0 ? -1 : fim - 1);
    }
    qint64 v = 0;
    // Unreadable text gives a default Moeda and no error, so callers that must tell the difference
    // have to check the text themselves.
    if (!paraDecimosDeMilesimo(s, formatos::separadorDecimal, v))
        return Moeda{};
    return Moeda{v};
}

QString DecimalPonto(int casas, double valor)
{
    if (casas < 0)
        casas = 0;
    // Like the platform's number formatting: the value is taken with 15 significant digits
    // and rounded half away from zero at the last decimal kept.
    QString digitos = QString::number(std::fabs(valor), 'g', 15);
    // Very large or very small values come out with an exponent, which cannot be split at the
    // point. The fixed form already has `casas` decimals, so no second rounding follows.
    if (digitos.contains(QLatin1Char('e')) || digitos.contains(QLatin1Char('n')) || digitos.contains(QLatin1Char('i')))
        digitos = QString::number(std::fabs(valor), 'f', casas);
    const qsizetype ponto = digitos.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? digitos : digitos.left(ponto);
    QString fracao = ponto < 0 ? QString() : digitos.mid(ponto + 1);
    // 1.005 with 2 decimals has "005" here and rounds up to 1.01, although the stored double lies
    // just below 1.005.
    const bool arredondaParaCima = fracao.size() > casas && fracao[casas].digitValue() >= 5;
    fracao = fracao.left(casas).leftJustified(casas, QLatin1Char('0'));
    // Joined without the point so that a carry can run from the decimals into the whole part:
    // 9.996 with 2 decimals goes from "999" to "1000", then "10.00".
    QString numero = inteira + fracao;
    if (arredondaParaCima) {
        int i = static_cast<int>(numero.size()) - 1;
        while (i >= 0 && numero[i] == QLatin1Char('9')) {
            numero[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            numero.prepend(QLatin1Char('1'));
        else
            numero[i] = QChar(numero[i].unicode() + 1);
    }
    // Split from the right, because a carry may have made the whole part one digit longer.
    inteira = numero.left(numero.size() - casas);
    fracao = numero.right(casas);
    bool zero = true;
    for (const QChar c : numero)
        if (c != QLatin1Char('0'))
            zero = false;
    // A value that rounds to zero loses its minus: -0.001 with 2 decimals is "0.00".
    const QString sinal = (valor < 0 && !zero) ? QStringLiteral("-") : QString();
    return sinal + inteira + (casas > 0 ? QLatin1Char('.') + fracao : QString());
}

QString NomeComputador()
{
    return QSysInfo::machineHostName().left(256);
}

QString FormataIdentificador(const QString &texto, int modo)
{
    QString t;
    if (!texto.contains(QLatin1Char(','))) {
        t = texto.trimmed();
        const qsizetype blank = t.indexOf(QLatin1Char(' '));
        // The first blank stands in for the missing comma and the others go: "12 345" is read as
        // "12,345".
        if (blank >= 0)
            t[blank] = QLatin1Char(',');
        t.remove(QLatin1Char(' '));
    } else {
        t = texto.trimmed();
        t.remove(QLatin1Char(' '));
    }
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    // A text of one part comes back without blanks and unconverted, whatever `modo` is.
    if (virgula < 0)
        return t;
    bool ok = false;
    qlonglong facilidade = t.left(virgula).toLongLong(&ok);
    // A part that is no number, or does not fit an int, counts as 0.
    if (!ok || facilidade < INT_MIN || facilidade > INT_MAX)
        facilidade = 0;
    qlonglong cartao = t.mid(virgula + 1).toLongLong(&ok);
    if (!ok || cartao < INT_MIN || cartao > INT_MAX)
        cartao = 0;
    auto hex = [](qlonglong v, int digitos) {
        // The widths are minimums: 12 and 345 give "0C" and "0159", while larger numbers take more
        // digits. A negative number shows its 32-bit two's complement.
        return QStringLiteral("%1").arg(static_cast<quint32>(static_cast<qint32>(v)), digitos, 16, QLatin1Char('0')).toUpper();
    };
    const QString h = hex(facilidade, 2) + hex(cartao, 4);
    if (modo != 1)
        return h;
    bool cabe = false;
    // "0C0159" becomes "0000786777". Values above 7FFFFFFF do not fit and throw: 40000 and 1 give
    // "9C400001".
    const qint32 valor = h.toInt(&cabe, 16);
    if (!cabe || h.size() > 8)
        throw ErroConversao(QStringLiteral("'$%1' is not a valid integer value").arg(h));
    return QStringLiteral("%1").arg(valor, 10, 10, QLatin1Char('0'));
}
