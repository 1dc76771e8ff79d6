// A default or check typed into a box, written as the user means it: a context variable, NULL, a
// number, a literal quoted once or already quoted; a check with or without its keyword.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ValueEntry.h"

namespace {

using K = TPxoTypeKind;

}  // namespace

TEST(ValueEntry, ADefaultIsWrittenAsTheUserMeansIt) {
    const struct {
        K kind;
        QString typed;
        QString sql;          // what follows DEFAULT
        const char* refusal;  // words of the message; none when made
    } cases[] = {
        // No default; the keyword as the editors show an existing default is not written twice.
        {K::Varchar, "  ", "", nullptr},
        {K::Varchar, "DEFAULT 'x'", "'x'", nullptr},
        {K::Integer, "default 0", "0", nullptr},
        {K::Varchar, "default", "'default'", nullptr},
        // Context variables and NULL, in any case, unquoted whatever the type.
        {K::Date, "CURRENT_DATE", "CURRENT_DATE", nullptr},
        {K::Char, "current_user", "current_user", nullptr},
        {K::Timestamp, "CURRENT_TIMESTAMP(3)", "CURRENT_TIMESTAMP(3)", nullptr},
        {K::Time, "localtime (0)", "localtime (0)", nullptr},
        {K::Bigint, "CURRENT_TRANSACTION", "CURRENT_TRANSACTION", nullptr},
        {K::Varchar, "NULL", "NULL", nullptr},
        {K::Date, "null", "null", nullptr},
        {K::Named, "USER", "USER", nullptr},
        // A precision the variable does not take is text.
        {K::Varchar, "CURRENT_DATE(3)", "'CURRENT_DATE(3)'", nullptr},
        {K::Timestamp, "CURRENT_TIMESTAMP(4)", "'CURRENT_TIMESTAMP(4)'", nullptr},
        // A literal quoted once; one already quoted as typed.
        {K::Varchar, "abc", "'abc'", nullptr},
        {K::Varchar, "it's", "'it''s'", nullptr},
        {K::Varchar, "'abc'", "'abc'", nullptr},
        {K::Varchar, "'it''s'", "'it''s'", nullptr},
        {K::Varchar, "''", "''", nullptr},
        {K::Varchar, "'a' 'b'", "'''a'' ''b'''", nullptr},
        {K::Varchar, "'a", "'''a'", nullptr},
        {K::Varchar, "_UTF8 'x'", "_UTF8 'x'", nullptr},
        {K::Varchar, "X'41'", "X'41'", nullptr},
        {K::Varchar, "q'{a'b}'", "q'{a'b}'", nullptr},
        {K::Date, "2024-01-31", "'2024-01-31'", nullptr},
        {K::Date, "today", "'today'", nullptr},
        {K::Date, "DATE '2024-01-31'", "DATE '2024-01-31'", nullptr},
        {K::Timestamp, "timestamp'2024-01-31 10:00'", "timestamp'2024-01-31 10:00'", nullptr},
        {K::Blob, "texto", "'texto'", nullptr},
        {K::Varchar, "5", "'5'", nullptr},
        {K::Varchar, "TRUE", "'TRUE'", nullptr},
        // Numbers for the numeric types; no other word.
        {K::Integer, "-7", "-7", nullptr},
        {K::Double, "2.5E-3", "2.5E-3", nullptr},
        {K::Numeric, ".5", ".5", nullptr},
        {K::Integer, "'7'", "'7'", nullptr},
        {K::Integer, "0x1F", "0x1F", nullptr},
        {K::Integer, "- 1", "- 1", nullptr},
        {K::Varchar, "0x1F", "'0x1F'", nullptr},
        {K::Bigint, "-9223372036854775808", "-9223372036854775808", nullptr},
        {K::Bigint, "9223372036854775808", "9223372036854775808", "\"Valor Padrão\" deve conter um número"},
        {K::Bigint, "0x00000000000000001", "0x00000000000000001", "\"Valor Padrão\" deve conter um número"},
        {K::Integer, "+5", "+5", "\"Valor Padrão\" deve conter um número"},
        {K::Integer, "1,5", "1,5", "\"Valor Padrão\" deve conter um número"},
        {K::Integer, "abc", "abc", "\"Valor Padrão\" deve conter um número"},
        // A boolean's words.
        {K::Boolean, "false", "false", nullptr},
        {K::Boolean, "UNKNOWN", "UNKNOWN", nullptr},
        {K::Boolean, "sim", "sim", "\"Valor Padrão\" deve conter TRUE, FALSE"},
        // A domain's literals this cannot tell: a number, a word of its own or a quoted text.
        {K::Named, "-1.5", "-1.5", nullptr},
        {K::Named, "TRUE", "TRUE", nullptr},
        {K::Named, "'x' not null", "'x' not null", "\"Valor Padrão\" deve conter um único valor"},
        {K::Named, "abc", "abc", "\"Valor Padrão\" deve conter um único valor"},
    };
    for (const auto& c : cases) {
        const TTypedValue value = ReadDefault(c.kind, c.typed);
        EXPECT_EQ(value.sql, c.sql) << c.typed.toStdString();
        EXPECT_EQ(DefaultSql(c.kind, c.typed), c.sql) << c.typed.toStdString();
        EXPECT_EQ(value.Made(), c.refusal == nullptr) << c.typed.toStdString() << ": " << value.problem.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(value.problem.contains(QString::fromUtf8(c.refusal))) << value.problem.toStdString();
        }
    }
}

TEST(ValueEntry, ACheckWithOrWithoutItsKeyword) {
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {" VALUE > 0 ", "CHECK (VALUE > 0)"},
        {"CHECK (VALUE > 0)", "CHECK (VALUE > 0)"},
        {"check(value > 0)", "check(value > 0)"},
        {"CHECK_VALUE > 0", "CHECK (CHECK_VALUE > 0)"},
        {"VALUE > 0 -- positivo", "CHECK (VALUE > 0 -- positivo\r\n)"},
        {"CHECK (VALUE > 0) -- positivo", "CHECK (VALUE > 0) -- positivo\r\n"},
    };
    for (const auto& [typed, clause] : cases) EXPECT_EQ(CheckClause(typed), clause) << typed.toStdString();
}
