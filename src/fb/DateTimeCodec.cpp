/*
 * Converts between Firebird's integer dates and times and Qt's classes by shifting the day number
 * and scaling the time of day; the timestamp functions join the two.
 */
#include "fb/DateTimeCodec.h"

namespace fb {

namespace {
// Julian day number of 17 November 1858, day 0 of Firebird's dates.
constexpr qint64 kFirebirdEpochJulianDay = 2400001;
constexpr qint64 kTicksPerMillisecond = 10;
} // namespace

QDate decodeDate(ISC_DATE value)
{
    return QDate::fromJulianDay(kFirebirdEpochJulianDay + value);
}

QTime decodeTime(ISC_TIME value)
{
    // Integer division drops the tenths of a millisecond: 12345 ticks decode to 1234 ms, which
    // encodeTime turns back into 12340, so a round trip can lose up to 9 ticks.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / kTicksPerMillisecond));
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &value)
{
    return QDateTime(decodeDate(value.timestamp_date), decodeTime(value.timestamp_time));
}

ISC_DATE encodeDate(const QDate &date)
{
    return static_cast<ISC_DATE>(date.toJulianDay() - kFirebirdEpochJulianDay);
}

ISC_TIME encodeTime(const QTime &time)
{
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * kTicksPerMillisecond;
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime &timestamp)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = encodeDate(timestamp.date());
    ts.timestamp_time = encodeTime(timestamp.time());
    return ts;
}

} // namespace fb
