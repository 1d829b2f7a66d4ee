#pragma once
// Firebird's date and time encodings: days since 17 November 1858 and ten-thousandths
// of a second since midnight.

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace fb {

QDate decodeDate(ISC_DATE value);
QTime decodeTime(ISC_TIME value);
QDateTime decodeTimestamp(const ISC_TIMESTAMP &value);

ISC_DATE encodeDate(const QDate &date);
ISC_TIME encodeTime(const QTime &time);
ISC_TIMESTAMP encodeTimestamp(const QDateTime &timestamp);

} // namespace fb
