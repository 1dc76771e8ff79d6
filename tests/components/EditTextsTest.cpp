/*
 * Checks the pure helpers behind typed edit boxes: which keys each kind of box lets through, how a
 * short run of digits is completed into a date or a time, how a typed minus moves, and how numbers
 * typed in the program's format become text and values. Each test is a table of inputs and
 * expected outputs. The number test sets the global format settings to Brazilian before it calls
 * the helpers, so its expectations use a comma for decimals and a dot for thousands.
 */
#include <gtest/gtest.h>

#include "EditTexts.h"
#include "FormatSettings.h"

TEST(EditTexts, KeyFilterByKind) {
    struct Case {
        TEditTypes type;
        QString accepted;
        QString rejected;
    };
    // Characters 8 and 13 are backspace and carriage return, control keys that every numeric and
    // date kind accepts.
    const QString controls = QString(QChar(8)) + QChar(13);
    const Case cases[] = {
        {etInteger, "0123456789-" + controls, "a,$.E "},
        {etFloat, "0123456789-,." + controls, "a$E "},
        {etDate, "0123456789" + controls, "/-.a"},
        {etTime, "0123456789" + controls, ":a "},
        {etString, "a,$-/: 9", ""},
    };
    for (const Case& c : cases) {
        // The kind and the code point are streamed so that a failure names the exact character.
        for (const QChar ch : c.accepted)
            EXPECT_TRUE(EditAcceptsChar(c.type, ch)) << c.type << " " << int(ch.unicode());
        for (const QChar ch : c.rejected)
            EXPECT_FALSE(EditAcceptsChar(c.type, ch)) << c.type << " " << int(ch.unicode());
    }
}

TEST(EditTexts, DateCompletionByDigitCount) {
    // A fixed today keeps the filled-in month and year stable: with 9 December 2024, "5" becomes
    // "05/12/2024".
    const QDate today(2024, 12, 9);
    // One or two digits are the day, three or four add the month ("053" gives month 03), and five
    // to eight add a year whose missing front digits come from today's year ("05032" gives 2022,
    // "0503199" gives 2199). Ten digits keep only the first eight. Eleven digits come back
    // unchanged, and letters give empty text. Slashes are dropped rather than read, so "5/3/24"
    // becomes day 53 and month 24.
    const std::pair<QString, QString> cases[] = {
        {"5", "05/12/2024"},
        {"15", "15/12/2024"},
        {"053", "05/03/2024"},
        {"0503", "05/03/2024"},
        {"05032", "05/03/2022"},
        {"050324", "05/03/2024"},
        {"0503199", "05/03/2199"},
        {"05031999", "05/03/1999"},
        {"0503199912", "05/03/1999"},
        {"5/3/24", "53/24/2024"},
        {"", ""},
        {"12345678901", "12345678901"},
        {"ab", ""},
    };
    for (const auto& [typed, completed] : cases)
        EXPECT_EQ(CompleteDate(typed, "dd/MM/yyyy", today), completed) << typed.toStdString();
    // The separator and the current month and year come from today written in the box's format.
    EXPECT_EQ(CompleteDate("7", "dd.MM.yyyy", today), "07.12.2024");
    EXPECT_EQ(CompleteDate("0702", "dd-MM-yyyy", today), "07-02-2024");
}

TEST(EditTexts, TimeCompletionByDigitCount) {
    // Without seconds, a third digit is dropped ("930" gives "93:00"), six digits lose the
    // seconds, and seven come back unchanged. With seconds, each new digit fills the next field
    // ("093" gives "09:03:00"), and nine digits come back unchanged.
    const std::tuple<QString, bool, QString> cases[] = {
        {"9", false, "09:00"},
        {"09", false, "09:00"},
        {"930", false, "93:00"},
        {"0930", false, "09:30"},
        {"093015", false, "09:30"},
        {"0930151", false, "0930151"},
        {"9", true, "09:00:00"},
        {"093", true, "09:03:00"},
        {"0930", true, "09:30:00"},
        {"09301", true, "09:30:01"},
        {"093015", true, "09:30:15"},
        {"09:30:15", true, "09:30:15"},
        {"123456789", true, "123456789"},
        {"", false, ""},
    };
    for (const auto& [typed, full, completed] : cases)
        EXPECT_EQ(CompleteTime(typed, full), completed) << typed.toStdString() << " " << full;
}

TEST(EditTexts, MinusGoesToTheFront) {
    // Only one minus moves to the front: in "1-2-" the second minus stays at the end.
    const std::pair<QString, QString> cases[] = {
        {"12-", "-12"}, {"1-2", "-12"}, {"-12", "-12"}, {"12", "12"}, {"-", "-"}, {"1-2-", "-12-"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MinusToFront(in), out) << in.toStdString();
}

TEST(EditTexts, NumberTexts) {
    // The helpers read these shared settings, so the settings must be assigned before any call
    // below.
    FormatSettings() = TFormatSettings::Brazilian();
    EXPECT_EQ(DecimalText("1234,5", 2), "1234,50");
    EXPECT_EQ(DecimalText("1.234,5", 2), "1234,50");  // thousands dots are dropped
    EXPECT_EQ(DecimalText("1,2,3", 2), "1,23");       // only the first comma counts
    EXPECT_EQ(DecimalText("", 2), "0,00");
    // With no decimals the separator still ends the text.
    EXPECT_EQ(DecimalText("abc", 0), "0,");
    EXPECT_EQ(DecimalText("-7,125", 1), "-7,1");
    EXPECT_THROW(DecimalText("1,2,3", 2, true), EConvertError);  // the combo box keeps every comma

    EXPECT_EQ(PointText("1234,5", 2), "1234.50");
    EXPECT_EQ(PointText("R$ 1.234,5", 2), "1234.50");
    EXPECT_EQ(PointText("", 3), "0.000");

    // An unreadable number gives 0 here rather than an exception.
    EXPECT_DOUBLE_EQ(NumberOf("1,5E3"), 1500);
    EXPECT_DOUBLE_EQ(NumberOf("x"), 0);
    EXPECT_EQ(IntegerOf("05"), 5);
    EXPECT_EQ(IntegerOf("-12 reais"), -12);
    EXPECT_EQ(IntegerOf(""), 0);

    // Partial numbers as they are typed do not read.
    for (const QString partial : {"-", "12-", "1E", "1-2"}) {
        EXPECT_THROW(DecimalText(partial, 2), EConvertError) << partial.toStdString();
        EXPECT_THROW(PointText(partial, 2), EConvertError) << partial.toStdString();
    }
    // A lone minus and eleven nines throw, although empty text reads as 0.
    EXPECT_THROW(IntegerOf("-"), EConvertError);
    EXPECT_THROW(IntegerOf("99999999999"), EConvertError);
}
