#pragma once
// Values as SQL literals, operator input tests and conversions.

#include <QDateTime>
#include <QString>

// True when the text is not empty and every character is a digit 0-9.
bool SoNumeros(const QString &texto);
// The text in single quotes, inner single quotes doubled.
QString SqlAspas(const QString &texto);
// A table or column name that reaches a statement as it stands: accepted only when made of
// ASCII letters, digits and "_", 1 to 31 characters; anything else throws ErroArgumento
// (with a text for the operator) before a statement is built.
QString IdentificadorSql(const QString &nome);
// Limit -1: the text as an integer (0 when it is not one), unquoted; other limits: the
// trimmed text (cut to `limite` characters when the limit is not 0) quoted. Then "," and/or
// ");" by the flags.
QString SqlTexto(const QString &texto, int limite, bool virgula, bool fecha);
QString SqlInteiro(int valor, bool virgula, bool fecha);
// A quoted date literal written month first ("mm/dd/yyyy"), with " hh:mm:ss.zzz" inside the
// quotes when `hora` is on.
QString SqlData(bool hora, const QDateTime &valor);
// Positional parameter numbering: 0 restarts at 0, -9999 gives the next index, any other n
// sets the counter to n.
int ProximoParametro(int n);

// A currency amount with four decimals, kept as an exact integer of ten-thousandths.
struct Moeda {
    qint64 decimosDeMilesimo = 0;
    double emReais() const { return static_cast<double>(decimosDeMilesimo) / 10000.0; }
    bool operator==(const Moeda &) const = default;
};
// Operator text to a currency amount ("R$ 1.234,56", "(10,00)" for negatives); 0 when the
// text is not an amount.
Moeda ValorMoeda(const QString &texto);
// The value with exactly `casas` decimals and a point as decimal separator.
QString DecimalPonto(int casas, double valor);
// The computer's network name (at most 256 characters); empty when unknown.
QString NomeComputador();
// A card number written as facility code and number ("12 3456" or "12,3456") as one
// hexadecimal identifier; mode 1 gives its value in decimal with ten digits.
QString FormataIdentificador(const QString &texto, int modo);

// The process's number and date separators, set by the data module at start-up.
namespace formatos {
inline QChar separadorDecimal = QLatin1Char(',');
inline QChar separadorMilhar = QLatin1Char('.');
inline QChar separadorData = QLatin1Char('/');
inline QChar separadorHora = QLatin1Char(':');
} // namespace formatos
