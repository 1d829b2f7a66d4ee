/*
 * Checks how a Value changes between exact decimals, text, dates and NULL, all in memory. An exact
 * number is an integer with a power of ten, so 1250 at scale -2 is 12.50. Each test builds a value
 * and reads it in other types, expecting either the exact result or a ConversionError.
 */
#include "fb/Error.h"
#include "fb/Value.h"

#include <gtest/gtest.h>

using namespace fb;

TEST(Value, ExactNumbersConvertWithoutFloatingPoint)
{
    struct Case { qint64 unscaled; int scale; const char *text; qint64 asInt; double asDouble; };
    // Halves round away from zero: 12.50 gives 13 and -12.50 gives -13, while -0.05 gives 0. In
    // -0.05 the sign must survive although the whole part is 0. The 18-digit case has more digits
    // than a double keeps, so its text must come from the integer.
    const Case cases[] = {
        {1250, -2, "12.50", 13, 12.5},
        {-1250, -2, "-12.50", -13, -12.5},
        {-5, -2, "-0.05", 0, -0.05},
        {1, -1, "0.1", 0, 0.1},
        {123456789012345678, -4, "12345678901234.5678", 12345678901235, 12345678901234.5678},
        {42, 0, "42", 42, 42.0},
    };
    for (const Case &c : cases) {
        const Value v = Value::decimal(c.unscaled, c.scale);
        EXPECT_EQ(v.toString(), QLatin1String(c.text));
        EXPECT_EQ(v.toInt64(), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(v.toDouble(), c.asDouble) << c.text;
    }
}

TEST(Value, TextConvertsToNumbersAndDatesOrFailsClearly)
{
    // Blanks around the number are ignored and a comma is accepted as the decimal sign, so " 12,5
    // " becomes 1250 at scale -2.
    EXPECT_EQ(Value(QStringLiteral(" 12,5 ")).toDecimal(-2).unscaled, 1250);
    EXPECT_EQ(Value(QStringLiteral("-7")).toInt(), -7);
    EXPECT_EQ(Value(QStringLiteral("25/12/2026")).toDate(), QDate(2026, 12, 25));
    EXPECT_EQ(Value(QStringLiteral("2026-12-25")).toDate(), QDate(2026, 12, 25));
    EXPECT_THROW(Value(QStringLiteral("doze")).toInt(), ConversionError);
    // February has no 31st, so the text is refused and not carried over into March.
    EXPECT_THROW(Value(QStringLiteral("31/02/2026")).toDate(), ConversionError);
}

TEST(Value, NullReadsAsEmptyValues)
{
    // NULL reads as 0, empty text, an invalid date or false without throwing, so a caller who must
    // tell NULL from 0 has to ask isNull.
    const Value v;
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_EQ(v.toString(), QString());
    EXPECT_FALSE(v.toDate().isValid());
    EXPECT_FALSE(v.toBool());
}
