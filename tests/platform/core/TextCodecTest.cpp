/*
 * Checks the codec layer: picking a codec from a character-set name, round trips through
 * Windows-1252 and iconv-backed sets, cutting encoded text to a byte limit without splitting a
 * character, reading bytes of unknown origin as UTF-8 or else Windows-1252, and the printf-style
 * Format helper.
 */
#include <gtest/gtest.h>

#include "Format.h"
#include "QtPrinters.h"
#include "TextCodec.h"

TEST(TextCodec, ChoosesCodecByCharSet) {
    EXPECT_EQ(TextCodec::ForCharSet("utf8")->Name(), "UTF8");
    EXPECT_EQ(TextCodec::ForCharSet("UNICODE_FSS")->Name(), "UTF8");
    // An empty name and NONE both give Windows-1252 rather than failing.
    EXPECT_EQ(TextCodec::ForCharSet("")->Name(), "WIN1252");
    EXPECT_EQ(TextCodec::ForCharSet("NONE")->Name(), "WIN1252");
    EXPECT_EQ(TextCodec::ForCharSet("ISO8859_1")->Name(), "ISO8859_1");
}

TEST(TextCodec, RoundTripsEveryWindows1252Byte) {
    const TextCodec& codec = TextCodec::Windows1252();
    QByteArray all;
    // All 256 byte values, so decoding and encoding again covers every slot of the code page.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = codec.Decode(all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));  // euro sign
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    EXPECT_EQ(codec.Encode(text), all);
    EXPECT_EQ(codec.Encode(QString::fromUtf8("ação €")), QByteArray("a\xE7\xE3o \x80"));
}

TEST(TextCodec, IconvSetsRoundTrip) {
    const auto cyr = TextCodec::ForCharSet("WIN1251");
    const QString text = QString::fromUtf8("Привет");
    const QByteArray bytes = cyr->Encode(text);
    // The six Cyrillic letters encode to six bytes, one byte per letter in this set.
    EXPECT_EQ(bytes.size(), 6);
    EXPECT_EQ(cyr->Decode(bytes), text);
}

TEST(TextCodec, CutsOnlyBetweenCharacters) {
    const QString text = QString::fromUtf8("aé€😀");  // 1 + 2 + 3 + 4 bytes in UTF-8
    struct Case {
        qsizetype max;
        QByteArray out;
    };
    // With max 2 the é would end at byte 3, so only "a" fits; with max 5 the € would end at byte
    // 6, so the output stays at three bytes.
    const Case cases[] = {
        {0, ""},
        {1, "a"},
        {2, "a"},
        {3, "a\xC3\xA9"},
        {5, "a\xC3\xA9"},
        {6, "a\xC3\xA9\xE2\x82\xAC"},
        {9, "a\xC3\xA9\xE2\x82\xAC"},
        {10, text.toUtf8()},
        {99, text.toUtf8()},
    };
    for (const auto& c : cases) EXPECT_EQ(TextCodec::Utf8().EncodeCut(text, c.max), c.out) << c.max;
    const auto sjis = TextCodec::ForCharSet("SJIS_0208");
    // A limit of 3 keeps only the first character's two bytes, because the second character would
    // not fit whole.
    EXPECT_EQ(sjis->EncodeCut(QString::fromUtf8("日本"), 3).size(), 2);
}

TEST(TextCodec, UnknownOriginFallsBackToWindows1252) {
    EXPECT_EQ(DecodeUtf8OrWindows1252("ma\xC3\xA7\xC3\xA3"), QString::fromUtf8("maçã"));
    // Bytes that are not valid UTF-8 are read as Windows-1252 instead.
    EXPECT_EQ(DecodeUtf8OrWindows1252("ma\xE7\xE3"), QString::fromUtf8("maçã"));
}

TEST(Format, Placeholders) {
    struct Case {
        QString fmt;
        QVariantList args;
        QString out;
    };
    // A missing argument prints as empty text, and a bare %f gives two decimals.
    const Case cases[] = {
        {"XSQLDA name does not exist (%s)", {"X"}, "XSQLDA name does not exist (X)"},
        {"Unknown SQL Data type (%d)", {-7}, "Unknown SQL Data type (-7)"},
        {"Windows error %d [$%.8x]", {255, 255}, "Windows error 255 [$000000FF]"},
        {"%.3d|%5s|%-5s|", {7, "ab", "cd"}, "007|   ab|cd   |"},
        {"100%% %s", {"done"}, "100% done"},
        {"no args %s", {}, "no args "},
        {"%f %.1f", {1.5, 2.25}, "1.50 2.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.out) << c.fmt.toStdString();
}
