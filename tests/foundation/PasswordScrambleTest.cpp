// tests/foundation/PasswordScrambleTest.cpp
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <string>

#include "FormatSettings.h"
#include "QtPrinters.h"
#include "uPasswordScramble.h"

using uConfigXML::ScramblePassword;
using uConfigXML::XmlEscape;

namespace {

const QString kTime = QStringLiteral("10:20:30");

std::u32string Reversed(const QString& text) {
    std::u32string chars = text.toStdU32String();
    std::reverse(chars.begin(), chars.end());
    return chars;
}

// The pairs of a stored text in password order, without the time prefix.
std::u32string Body(const QString& stored) {
    return Reversed(stored).substr(4);
}

QString AllPrintableAsciiButQuote() {
    QString text;
    for (char c = ' '; c <= '~'; ++c)
        if (c != '"') text += QLatin1Char(c);
    return text;
}

}  // namespace

TEST(PasswordScramble, RoundTripsWithTwoCharactersPerCharacter) {
    const QString cases[] = {
        "",
        "a",
        "masterkey",
        "a b c d",
        "JKTUZ",
        "jktuz",  // group borders
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
        AllPrintableAsciiButQuote(),
        "&amp;&lt;tl&&gt;'&quot;",  // entity-like text survives the escape and its inverse
        "\t\r\n  trailing  ",
        "éçãÑ€",
        QString::fromUtf8("x\xF0\x9F\x98\x80y"),  // a character outside the BMP
    };
    for (const QString& password : cases) {
        const QString stored = ScramblePassword(password, kTime);
        EXPECT_EQ(stored.toStdU32String().size(), 2 * password.toStdU32String().size() + 4) << password.toStdString();
        EXPECT_EQ(UnscramblePassword(stored), password) << password.toStdString();
        EXPECT_EQ(UnscramblePassword(XmlEscape(stored)), password) << password.toStdString();
    }
}

TEST(PasswordScramble, TimePrefixIsTheLastFourCharactersReversed) {
    // "00:00:00": (6 × 48 + 2 × 58) × 8 = 3232 = 0xca0.
    EXPECT_EQ(ScramblePassword("", "00:00:00"), "0ac0");
    EXPECT_EQ(UnscramblePassword("0ac0"), "");

    const QString first = ScramblePassword("Senha 123", "10:20:30");
    const QString second = ScramblePassword("Senha 123", "23:59:58");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.chopped(4), second.chopped(4));
    EXPECT_EQ(UnscramblePassword(first), "Senha 123");
    EXPECT_EQ(UnscramblePassword(second), "Senha 123");

    // A long time text still gives four characters, so the inverse drops the prefix exactly.
    const QString longTime = ScramblePassword("abc", "10:20:30 da manhã, horário de Brasília");
    EXPECT_EQ(longTime.size(), 10);
    EXPECT_EQ(UnscramblePassword(longTime), "abc");
}

TEST(PasswordScramble, DefaultTimeComesFromTheInjectableSource) {
    const auto saved = uConfigXML::ScrambleTimeText;
    uConfigXML::ScrambleTimeText = [] { return QStringLiteral("00:00:00"); };
    EXPECT_EQ(ScramblePassword("pw").right(4), "0ac0");
    uConfigXML::ScrambleTimeText = saved;

    const QString prefix = ScramblePassword("pw").right(4);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{4}$").match(prefix).hasMatch()) << prefix.toStdString();
}

TEST(PasswordScramble, DefaultTimeTextIsTheLongTimeOfTheFormatSettings) {
    const TFormatSettings saved = FormatSettings();
    const auto restore = qScopeGuard([&] { FormatSettings() = saved; });
    FormatSettings().LongTimeFormat = "'agora'";  // a long time text that does not move with the clock
    // "agora": (97 + 103 + 111 + 114 + 97) × 5 = 2610 = 0xa32.
    EXPECT_EQ(ScramblePassword("pw").right(4), "23a0");
}

TEST(PasswordScramble, PairsByCharacterClass) {
    const std::u32string blanks = Body(ScramblePassword("a b c d", kTime));
    const std::u32string first = blanks.substr(2, 2), second = blanks.substr(6, 2), third = blanks.substr(10, 2);
    EXPECT_EQ(first[0], first[1]);  // a marker doubled
    EXPECT_EQ(second[0], second[1]);
    EXPECT_NE(first, second);  // blanks alternate between two markers
    EXPECT_EQ(first, third);

    const std::u32string accented = Body(ScramblePassword("é!", kTime));
    EXPECT_EQ(accented[0], U'é');  // other characters are stored as themselves
    EXPECT_EQ(accented[2], U'!');
    EXPECT_EQ(accented[1], accented[3]);  // followed by the other marker

    const std::u32string digits = Body(ScramblePassword("09", kTime));
    EXPECT_EQ(digits[1], digits[3]);  // the digit marker
    EXPECT_EQ(digits[2] - digits[0], 9u);

    // "J" is offset 9 of the first group, "K" offset 0 of the second, "Z" offset 5 of the third.
    const std::u32string letters = Body(ScramblePassword("JKZ", kTime));
    EXPECT_EQ(letters[1], U'9');
    EXPECT_EQ(letters[3], U'0');
    EXPECT_EQ(letters[5], U'5');
    EXPECT_NE(letters[0], letters[2]);
    EXPECT_NE(letters[2], letters[4]);
    EXPECT_NE(Body(ScramblePassword("J", kTime))[0], Body(ScramblePassword("j", kTime))[0]);
}

TEST(PasswordScramble, RefusesPasswordsTheStoredFormCannotHold) {
    struct Case {
        QString password;
        bool invalid;
    };
    const Case cases[] = {
        {"", false},
        {"abc", false},
        {"\t\r\n", false},
        {"é€", false},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false},
        {"\"ab\"", false},  // kept by the escaped form
        {"a\"", false},
        {QString("a") + QChar(0x01), true},
        {QString(QChar(0xFFFE)), true},
        {QString(QChar(0xD83D)) + "a", true},  // a lone surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordHasInvalidChars(c.password), c.invalid) << c.password.toStdString();
        if (c.invalid) {
            try {
                ScramblePassword(c.password, kTime);
                ADD_FAILURE() << "accepted " << c.password.toStdString();
            } catch (const EPasswordError& e) {
                EXPECT_EQ(e.Message(), InvalidPasswordMessage());
            }
        }
    }
    EXPECT_EQ(InvalidPasswordMessage(), QString::fromUtf8("A senha não pode conter caracteres de controle."));
    // A double quote: the escaped form keeps it; the bare scramble, whose inverse drops it, refuses it.
    for (const QString& password : {QString("\"ab\""), QString("a\"b;'c")}) {
        EXPECT_EQ(UnscramblePassword(uConfigXML::StoredPassword(password)), password) << password.toStdString();
        EXPECT_THROW(ScramblePassword(password, kTime), EPasswordError) << password.toStdString();
    }
}

TEST(PasswordScramble, InverseDropsQuotesAndIgnoresALastUnpairedCharacter) {
    const QString stored = ScramblePassword("ab", kTime);
    EXPECT_EQ(UnscramblePassword("\"" + stored + "\""), "ab");
    EXPECT_EQ(UnscramblePassword("abcd"), "");
    EXPECT_EQ(UnscramblePassword("abc"), "");
    EXPECT_EQ(UnscramblePassword("x" + stored), "ab");  // reversed, the extra character ends the body
}

TEST(PasswordScramble, InverseOfForeignPairs) {
    EXPECT_THROW(DecodePasswordPairs("aq"), EPasswordError);  // a lower-case letter where a digit belongs
    EXPECT_THROW(UnscramblePassword("qa0000"), EPasswordError);
    EXPECT_EQ(DecodePasswordPairs("aQ"), "a");  // any other second character keeps the first
}

TEST(XmlEscaping, EscapesInOnePassAndUnescapesInOrder) {
    EXPECT_EQ(XmlEscape("a\"b'c&d<e>f"), "a&quot;b&apos;c&amp;d&lt;e&gt;f");
    EXPECT_EQ(XmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(XmlUnescape("a&quot;b&apos;c&amp;d&lt;e&gt;f"), "a\"b'c&d<e>f");
    EXPECT_EQ(XmlUnescape("&#34;&nbsp;"), "&#34;&nbsp;");
}
