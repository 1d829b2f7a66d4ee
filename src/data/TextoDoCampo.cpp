// A field's value as text in the process's date and number formats.

#include "data/UDMLegadoD7.h"

#include "common/LiteraisSql.h"

namespace {

QString comSeparador(QString numero)
{
    // The argument is a copy, so replacing in place leaves the caller's text alone; a number
    // without a point comes back unchanged.
    return numero.replace(QLatin1Char('.'), formatos::separadorDecimal);
}

QString data(const QDate &d)
{
    const QString s(formatos::separadorData);
    return d.toString(QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy"));
}

QString hora(const QTime &t)
{
    const QString s(formatos::separadorHora);
    return t.toString(QStringLiteral("hh") + s + QStringLiteral("mm") + s + QStringLiteral("ss"));
}

} // namespace

QString TField::AsTexto() const
{
    // Read once, so that the type tested and the content formatted belong to the same value.
    const fb::Value v = Value();
    switch (v.type()) {
    case fb::Value::Type::Integer:
    case fb::Value::Type::Double:
        return comSeparador(v.toString());
    case fb::Value::Type::Date:
        return data(v.toDate());
    case fb::Value::Type::Time:
        return hora(v.toTime());
    case fb::Value::Type::Timestamp: {
        const QDateTime momento = v.toDateTime();
        // Fractions of a second are dropped, since the time is written only down to seconds.
        return data(momento.date()) + QLatin1Char(' ') + hora(momento.time());
    }
    // Other types keep their own text, without regional separators.
    default:
        return v.toString();
    }
}
