/*
 * Turns text into bytes and back for the two charsets, and checks that Latin-1 refuses what it
 * cannot hold while UTF-8 keeps it.
 */
#include "fb/Error.h"
#include "fb/TextCodec.h"

#include <gtest/gtest.h>

using namespace fb;

TEST(TextCodec, Latin1RoundTripsEveryCharacterOfTheSet)
{
    QString all;
    // Starts at 1, leaving out the NUL character, so there are 255 characters and character c sits
    // at index c - 1.
    for (int c = 1; c <= 0xFF; ++c)
        all += QChar(c);
    const QByteArray bytes = encodeText(all, Charset::Latin1);
    ASSERT_EQ(bytes.size(), 255);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0xE7 - 1]), 0xE7); // ç
    EXPECT_EQ(decodeText(bytes, Charset::Latin1), all);
}

TEST(TextCodec, CharactersOutsideLatin1AreRefusedAndNamed)
{
    struct Case { const char16_t *text; const char *named; };
    // The emoji takes two UTF-16 units. The error must name the whole code point, U+1f600, and not
    // one of the two halves.
    const Case cases[] = {
        {u"preço 10 €", "U+20ac"},
        {u"aspas “curvas”", "U+201c"},
        {u"emoji 😀", "U+1f600"},
    };
    for (const Case &c : cases) {
        try {
            encodeText(QString::fromUtf16(c.text), Charset::Latin1);
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.text).toStdString();
        } catch (const ConversionError &e) {
            // The hexadecimal digits are compared in lower case, as the message writes them.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
    }
}

TEST(TextCodec, Utf8KeepsEverything)
{
    const QString text = QString::fromUtf16(u"preço 10 € 😀");
    EXPECT_EQ(decodeText(encodeText(text, Charset::Utf8), Charset::Utf8), text);
}
