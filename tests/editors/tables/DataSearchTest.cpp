// The search rules of a data page: operators split off the typed text, one condition by field type,
// values that cannot break out of their literal, and conditions that accumulate once each.
#include <gtest/gtest.h>

#include "DataSearch.h"
#include "FormatSettings.h"

namespace DS = DataSearch;

// Cases show the operator is lifted from wherever it stands and the rest closed up, so 'a>b' gives
// '>' and 'ab'. Only two operator characters are taken, so '=>=3' leaves '=3'. Blanks around the
// value are dropped. One operator character alone stays a value, while '<>' alone becomes an
// operator with an empty value.
TEST(DataSearch, OperatorsAreTheFirstTwoOperatorCharacters) {
    struct Case {
        QString text, op, value;
    };
    const Case cases[] = {
        {">=10", ">=", "10"}, {"<>A", "<>", "A"}, {"=5", "=", "5"},     {">", "", ">"},
        {"<>", "<>", ""},     {"a>b", ">", "ab"}, {"x=1", "=", "x1"},   {"= 5 ", "=", "5"},
        {"abc", "", "abc"},   {" >1", ">", "1"},  {"=>=3", "=>", "=3"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DS::GetSearchOperator(c.text), c.op) << c.text.toStdString();
        EXPECT_EQ(DS::StripSearchOperator(c.text), c.value) << c.text.toStdString();
    }
}

// Whole-number types turn a missing operator into '=' and read '.' as a thousands mark. Text and
// boolean columns use containing, case kept, without an operator, and compare upper() with the
// uppercased value with one. Decimal types read ',' as the decimal mark and write '.'. Dates go
// from day/month/year to month/day/year, times gain seconds and date-times milliseconds. Blob and
// byte columns give no condition.
TEST(DataSearch, ConditionsByFieldType) {
    struct Case {
        TFieldType type;
        QString text, condition;
    };
    const Case cases[] = {
        {ftInteger, ">=100", "COL >= 100"},
        {ftInteger, "100", "COL = 100"},
        {ftSmallint, "<>-7", "COL <> -7"},
        {ftLargeint, "1.000.000", "COL = 1000000"},
        {ftString, "abc", "COL containing 'abc'"},
        {ftString, "=abc", "upper(COL) = 'ABC'"},
        {ftString, "<>", "upper(COL) <> ''"},
        {ftString, "=ação", QString::fromUtf8("upper(COL) = 'AÇÃO'")},
        {ftMemo, "linha", "COL containing 'linha'"},
        {ftBoolean, "=true", "upper(COL) = 'TRUE'"},
        {ftBCD, "1,5", "COL = 1.5"},
        {ftBCD, "<1.234,50", "COL < 1234.5"},
        {ftFloat, ">-0,25", "COL > -0.25"},
        {ftFloat, "1,5E20", "COL = 1.5E20"},
        {ftCurrency, "=0,00", "COL = 0"},
        {ftDate, "25/12/2020", "COL = '12/25/2020'"},
        {ftDate, ">=01/02/2021", "COL >= '02/01/2021'"},
        {ftTime, "10:30", "COL = '10:30:00'"},
        {ftDateTime, "<25/12/2020 10:30:15", "COL < '12/25/2020 10:30:15.000'"},
        {ftBlob, "abc", ""},
        {ftBytes, "=41", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DS::SearchCondition("COL", c.type, c.text), c.condition) << c.text.toStdString();
}

// A value is always one literal: its quotes are doubled, and a number column takes nothing but a
// number, whatever the operator.
TEST(DataSearch, ValuesNeverLeaveTheirLiteral) {
    struct Case {
        TFieldType type;
        QString text, condition;
    };
    const Case quoted[] = {
        {ftString, "=O'BRIEN", "upper(COL) = 'O''BRIEN'"},
        {ftString, "=x' or ''='", "upper(COL) = 'X'' OR ''''='''"},
        {ftString, "d'agua", "COL containing 'd''agua'"},
    };
    // Quotes are doubled after the value is uppercased: 'x' or ''=' becomes X'' OR ''''=''' and
    // the literal still closes on its last quote.
    for (const Case& c : quoted)
        EXPECT_EQ(DS::SearchCondition("COL", c.type, c.text), c.condition) << c.text.toStdString();

    struct Refused {
        TFieldType type;
        QString text, message;
    };
    const Refused refused[] = {
        {ftInteger, "=1 or 1=1", QString::fromUtf8("'1 or 1=1' não é um número válido")},
        {ftInteger, "1;drop table T", QString::fromUtf8("'1;drop table T' não é um número válido")},
        {ftBCD, "1.5", QString::fromUtf8("'1.5' não é um número válido")},  // "." only between groups of three
        {ftFloat, "1,2,3", QString::fromUtf8("'1,2,3' não é um número válido")},
        {ftInteger, "<>", QString::fromUtf8("'' não é um número válido")},
        {ftInteger, "0x10", QString::fromUtf8("'0x10' não é um número válido")},
        {ftDate, "31/02/2020", QString::fromUtf8("'31/02/2020' não é uma data válida")},
        {ftTime, "=25:00", QString::fromUtf8("'25:00' não é uma hora válida")},
        {ftDateTime, "ontem", QString::fromUtf8("'ontem' não é uma data e hora válida")},
    };
    // The message quotes the value with its operator taken off, so '=25:00' is reported as
    // '25:00'. For '<>' an integer column reports an empty value, where a text column would
    // compare with ''.
    for (const Refused& c : refused) {
        try {
            DS::SearchCondition("COL", c.type, c.text);
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message) << c.text.toStdString();
        }
    }
}

TEST(DataSearch, CanonicalNumbers) {
    const std::pair<QString, QString> cases[] = {
        {"007", "7"},
        {"+3", "3"},
        {"-0,0", "0"},
        {"1,50", "1.5"},
        {",5", "0.5"},
        {",", ""},
        {"12.345,678", "12345.678"},
        {" 42 ", "42"},
        {"-1,25e-3", "-1.25E-3"},
        {"1.23", ""},
        {"1..000", ""},
        {"1 000", ""},
        {"١٢", ""},
    };
    // An empty expectation stands for a refusal. Leading zeros, a plus sign, trailing decimal
    // zeros and the sign of zero are dropped, ',5' gains its 0, and the exponent letter is
    // uppercased. '.' is taken only before a group of three digits; blanks inside, a lone ',' and
    // digits of another script are refused.
    for (const auto& [in, out] : cases) {
        if (out.isEmpty())
            EXPECT_THROW(DS::CanonicalNumber(in), EConvertError) << in.toStdString();
        else
            EXPECT_EQ(DS::CanonicalNumber(in), out) << in.toStdString();
    }
}

TEST(DataSearch, ConditionsAccumulateOnceEach) {
    // Starts empty, so the first condition added brings ' where ' and each later one ' and '.
    QString where;
    // Repeats, even the one whose literal holds ' and ', and the empty condition are left out,
    // while the rest keep the order they came in.
    for (const QString condition :
         {"COL = 10", "COL = 10", "", "COL = 1", "X containing 'a and b'", "COL = 1", "X containing 'a and b'"})
        where = DS::AddCondition(where, condition);
    EXPECT_EQ(where, " where COL = 10 and COL = 1 and X containing 'a and b'");
    // A condition merely holding another is a condition of its own.
    EXPECT_EQ(DS::AddCondition(" where COL = 10", "COL = 1"), " where COL = 10 and COL = 1");
    EXPECT_EQ(DS::AddCondition(" where COL = 1", "COL = 10"), " where COL = 1 and COL = 10");
}
