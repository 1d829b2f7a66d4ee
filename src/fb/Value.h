#pragma once
// One database value: NULL or a typed value as read from or sent to Firebird.
// Exact numerics (NUMERIC/DECIMAL and the integer types) keep their integer form and scale.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace fb {

struct Decimal {
    qint64 unscaled = 0;
    int scale = 0; // Firebird's scale: 0 or negative (-2 means two decimal places)
    bool operator==(const Decimal &) const = default;
};

class Value {
public:
    enum class Type { Null, Integer, Double, Text, Bytes, Date, Time, Timestamp, Boolean };

    Value() = default;
    Value(int v) : data_(Decimal{v, 0}) {}
    Value(qint64 v) : data_(Decimal{v, 0}) {}
    Value(double v) : data_(v) {}
    Value(const QString &v) : data_(v) {}
    Value(const char *v) : data_(QString::fromUtf8(v)) {}
    Value(const QDate &v) : data_(v) {}
    Value(const QTime &v) : data_(v) {}
    Value(const QDateTime &v) : data_(v) {}
    Value(bool v) : data_(v) {}
    static Value decimal(qint64 unscaled, int scale);
    static Value bytes(const QByteArray &v);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }

    // Conversions in the manner of a dataset field; a NULL reads as 0, "", an invalid date
    // or false. A value that cannot be converted throws fb::ConversionError.
    qint64 toInt64() const;
    int toInt() const;
    double toDouble() const;
    Decimal toDecimal(int scale) const;
    // The exact number as stored (only for Type::Integer).
    Decimal exactDecimal() const { return std::get<Decimal>(data_); }
    QString toString() const;
    QByteArray toBytes() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    bool toBool() const;

    bool operator==(const Value &other) const { return data_ == other.data_; }

private:
    struct Bytes {
        QByteArray data;
        bool operator==(const Bytes &) const = default;
    };
    std::variant<std::monostate, Decimal, double, QString, Bytes, QDate, QTime, QDateTime, bool> data_;
};

// Text of an exact number: "-12.50" for unscaled -1250 at scale -2.
QString decimalToString(const Decimal &d);

} // namespace fb
