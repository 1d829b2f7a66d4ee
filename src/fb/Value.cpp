/*
 * Holds the conversions between a stored database value and the type a caller asks for. Exact
 * numbers travel as an integer with a scale of zero or less; numeric text is parsed into that same
 * form, and rescaling then brings either to the requested number of decimals. Whole-number reads
 * take the same road with scale 0. NULL gives a zero, empty or invalid result without an error,
 * while a stored type or text that has no reading as the requested number, date, time or boolean
 * throws ConversionError.
 */
#include "fb/Value.h"

#include "fb/Error.h"

#include <cmath>

namespace fb {

namespace {

// An exponent of zero or less skips the loop and gives 1. The result fits a qint64 up to exponent
// 18, so callers must stay within that.
qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Rescales an exact number, rounding half away from zero when digits are dropped.
qint64 rescale(const Decimal &d, int scale)
{
    if (d.scale == scale)
        return d.unscaled;
    // A finer target only appends zeros: 125 at scale -1 (12.5) taken to scale -3 is multiplied by
    // 100 and becomes 12500.
    if (d.scale > scale)
        return d.unscaled * powerOfTen(d.scale - scale);
    const qint64 divisor = powerOfTen(scale - d.scale);
    qint64 q = d.unscaled / divisor;
    const qint64 r = d.unscaled % divisor;
    // Division truncates toward zero and the remainder takes the sign of the dividend, so the half
    // test uses its absolute value. The direction comes from d.unscaled because q may already be
    // 0: -7 at scale -1 taken to scale 0 gives q 0 and r -7, and 14 >= 10 moves q to -1.
    if (2 * std::llabs(r) >= divisor)
        q += d.unscaled < 0 ? -1 : 1;
    return q;
}

// Collects the digits into one integer and lowers the scale for each digit after the point, so
// "-12,50" becomes -1250 at scale -2 and trailing zeros are kept.
Decimal parseDecimal(const QString &text)
{
    QString t = text.trimmed();
    // Comma and point both count as the decimal mark. Thousands separators are therefore not
    // accepted: "1.234,5" ends up with two points and the second one throws.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        throw ConversionError(QStringLiteral("'' is not a valid number"));
    bool negative = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    qint64 value = 0;
    int scale = 0;
    bool seenPoint = false, seenDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit()) {
            seenDigit = true;
            value = value * 10 + c.digitValue();
            if (seenPoint)
                --scale;
        } else {
            throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
        }
    }
    // Text such as "-" or "." passes the loop without a digit and is refused here; "5." and ".5"
    // are accepted.
    if (!seenDigit)
        throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
    return Decimal{negative ? -value : value, scale};
}

} // namespace

QString decimalToString(const Decimal &d)
{
    if (d.scale >= 0)
        return QString::number(d.unscaled * powerOfTen(d.scale));
    const qint64 divisor = powerOfTen(-d.scale);
    const qint64 whole = d.unscaled / divisor;
    const qint64 fraction = std::llabs(d.unscaled % divisor);
    // A whole part of 0 has no sign of its own, so -5 at scale -2 needs the minus added to give
    // "-0.05". For -1250 the whole part -12 already carries it.
    const QString sign = (d.unscaled < 0 && whole == 0) ? QStringLiteral("-") : QString();
    // The fraction is padded to the full number of decimals; without that, 5 at scale -2 would
    // read as "0.5" instead of "0.05".
    return sign + QString::number(whole) + QLatin1Char('.') +
           QStringLiteral("%1").arg(fraction, -d.scale, 10, QLatin1Char('0'));
}

Value Value::decimal(qint64 unscaled, int scale)
{
    Value v;
    v.data_ = Decimal{unscaled, scale};
    return v;
}

Value Value::bytes(const QByteArray &data)
{
    Value v;
    v.data_ = Bytes{data};
    return v;
}

// The case numbers follow the order of the alternatives in data_, so a change to the variant must
// be matched here. Integer stands for every Decimal, including one with decimal places.
Value::Type Value::type() const
{
    switch (data_.index()) {
    case 0: return Type::Null;
    case 1: return Type::Integer;
    case 2: return Type::Double;
    case 3: return Type::Text;
    case 4: return Type::Bytes;
    case 5: return Type::Date;
    case 6: return Type::Time;
    case 7: return Type::Timestamp;
    default: return Type::Boolean;
    }
}

// The result carries the requested scale whatever the source, NULL included. Bytes, dates and
// times have no numeric reading and throw.
Decimal Value::toDecimal(int scale) const
{
    switch (type()) {
    case Type::Null: return Decimal{0, scale};
    case Type::Integer: return Decimal{rescale(std::get<Decimal>(data_), scale), scale};
    case Type::Double: {
        // With a scale of zero or less, llround also rounds halves away from zero, in line with
        // rescale: 0.125 at scale -2 becomes 12.5 and then 13.
        const double scaled = std::get<double>(data_) * static_cast<double>(powerOfTen(-scale));
        return Decimal{static_cast<qint64>(std::llround(scaled)), scale};
    }
    case Type::Text: return Decimal{rescale(parseDecimal(std::get<QString>(data_)), scale), scale};
    case Type::Boolean: return Decimal{rescale(Decimal{std::get<bool>(data_) ? 1 : 0, 0}, scale), scale};
    default:
        throw ConversionError(QStringLiteral("'%1' cannot be read as a number").arg(toString()));
    }
}

// Decimals are rounded, not cut off: the text "2,5" reads as 3.
qint64 Value::toInt64() const { return toDecimal(0).unscaled; }

int Value::toInt() const { return static_cast<int>(toInt64()); }

double Value::toDouble() const
{
    switch (type()) {
    case Type::Null: return 0.0;
    case Type::Double: return std::get<double>(data_);
    case Type::Integer: {
        const Decimal &d = std::get<Decimal>(data_);
        // Through the decimal text, so that 0.1 stays the nearest double to 0.1.
        return decimalToString(d).toDouble();
    }
    case Type::Text: return decimalToString(parseDecimal(std::get<QString>(data_))).toDouble();
    case Type::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
    default:
        throw ConversionError(QStringLiteral("'%1' cannot be read as a number").arg(toString()));
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return QString();
    case Type::Integer: return decimalToString(std::get<Decimal>(data_));
    // Fifteen significant digits hide the binary tail of a double, so 0.1 + 0.2 prints as 0.3.
    case Type::Double: return QString::number(std::get<double>(data_), 'g', 15);
    case Type::Text: return std::get<QString>(data_);
    // Latin-1 maps each byte to one character, so toBytes can turn this text back into the same
    // bytes.
    case Type::Bytes: return QString::fromLatin1(std::get<Bytes>(data_).data);
    case Type::Date: return std::get<QDate>(data_).toString(QStringLiteral("yyyy-MM-dd"));
    case Type::Time: return std::get<QTime>(data_).toString(QStringLiteral("HH:mm:ss.zzz"));
    case Type::Timestamp: return std::get<QDateTime>(data_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Type::Boolean: return std::get<bool>(data_) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

QByteArray Value::toBytes() const
{
    switch (type()) {
    case Type::Null: return QByteArray();
    case Type::Bytes: return std::get<Bytes>(data_).data;
    case Type::Text: return std::get<QString>(data_).toLatin1();
    default: return toString().toLatin1();
    }
}

QDate Value::toDate() const
{
    switch (type()) {
    case Type::Null: return QDate();
    case Type::Date: return std::get<QDate>(data_);
    case Type::Timestamp: return std::get<QDateTime>(data_).date();
    case Type::Text: {
        const QString t = std::get<QString>(data_).trimmed();
        for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy", "dd.MM.yyyy"}) {
            // Only the first ten characters are tried, so text holding a date and a time still
            // yields its date. Slashed and dotted dates are read day first. Empty text matches no
            // format and throws.
            const QDate d = QDate::fromString(t.left(10), QLatin1String(format));
            if (d.isValid())
                return d;
        }
        break;
    }
    default:
        break;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(toString()));
}

QTime Value::toTime() const
{
    switch (type()) {
    case Type::Null: return QTime();
    case Type::Time: return std::get<QTime>(data_);
    case Type::Timestamp: return std::get<QDateTime>(data_).time();
    case Type::Text: {
        const QString t = std::get<QString>(data_).trimmed();
        for (const char *format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
            // A format must match the whole text, so each accepted length has its own entry:
            // "14:30" fails the first two and matches the third.
            const QTime v = QTime::fromString(t, QLatin1String(format));
            if (v.isValid())
                return v;
        }
        break;
    }
    default:
        break;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid time").arg(toString()));
}

QDateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::Null: return QDateTime();
    case Type::Timestamp: return std::get<QDateTime>(data_);
    case Type::Date: return QDateTime(std::get<QDate>(data_), QTime(0, 0));
    case Type::Text: {
        const QString t = std::get<QString>(data_).trimmed();
        for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
            const QDateTime v = QDateTime::fromString(t, QLatin1String(format));
            if (v.isValid())
                return v;
        }
        // Text that is no full timestamp is read as a date at midnight; if that fails too, toDate
        // throws its own error about an invalid date.
        return QDateTime(toDate(), QTime(0, 0));
    }
    default:
        break;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid timestamp").arg(toString()));
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Boolean: return std::get<bool>(data_);
    // The scale is irrelevant here: 0.01 is stored as 1 at scale -2 and counts as true.
    case Type::Integer: return std::get<Decimal>(data_).unscaled != 0;
    case Type::Text: {
        const QString t = std::get<QString>(data_).trimmed().toUpper();
        if (t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1"))
            return true;
        // Empty text counts as false, unlike in the number and date conversions, where it is an
        // error.
        if (t == QLatin1String("F") || t == QLatin1String("FALSE") || t == QLatin1String("N") || t == QLatin1String("0") || t.isEmpty())
            return false;
        break;
    }
    default:
        break;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid boolean").arg(toString()));
}

} // namespace fb
