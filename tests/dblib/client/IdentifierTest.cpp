#include <gtest/gtest.h>

#include <QRegularExpression>

#include "PxoUtils.h"
#include "QtPrinters.h"

struct IdentifierCase {
    int dialect;
    QString in;
    QString out;
};

TEST(Identifier, NormalizeByDialect) {
    const IdentifierCase cases[] = {
        {3, "  order ", "ORDER"},
        {3, "\"a\"\"B\"", "a\"B"},
        {1, "\"a\"\"B\"", "\"A\"\"B\""},
        {3, "\"abc", "ab"},  // no closing quote: the last character goes all the same
        {3, "\"Mixed Case\"", "Mixed Case"},
        {1, " tabela ", "TABELA"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeIdentifier(c.dialect, c.in), c.out) << c.in.toStdString();
}

TEST(Identifier, QuoteByDialect) {
    const IdentifierCase cases[] = {
        {3, "MyT", "\"MyT\""},
        {1, " myt ", "MYT"},
        {3, "a\"b", "\"a\"\"b\""},  // inner quotes doubled
        {3, " x ", "\" x \""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteIdentifierForDialect(c.dialect, c.in), c.out) << c.in.toStdString();
}

TEST(Identifier, QuoteOnlyWhatNeedsIt) {
    const IdentifierCase cases[] = {
        {3, "CLIENTE", "CLIENTE"},
        {3, "RDB$PRIMARY1", "RDB$PRIMARY1"},
        {3, "COL_2", "COL_2"},
        {3, "Pessoa", "\"Pessoa\""},
        {3, "ORDER", "\"ORDER\""},  // a reserved word is read as the keyword
        {3, "VALUE", "\"VALUE\""},
        {3, "ORDER_1", "ORDER_1"},
        {3, "2A", "\"2A\""},
        {3, "_A", "\"_A\""},
        {3, "MINHA COLUNA", "\"MINHA COLUNA\""},
        {3, "A\"B", "\"A\"\"B\""},
        {3, "NOÇÃO", "\"NOÇÃO\""},
        {1, " order ", "ORDER"},  // dialect 1 never quotes
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteIdentifierIfNeeded(c.dialect, c.in), c.out) << c.in.toStdString();
}

TEST(Identifier, RandomDigits) {
    const QRegularExpression twelveDigits("^[0-9]{12}$");
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(twelveDigits.match(RandomDigits(12)).hasMatch());
    EXPECT_EQ(RandomDigits(0), "");
    EXPECT_EQ(RandomDigits(-3), "");
    EXPECT_EQ(RandomDigits(40).size(), 40);
    for (int i = 0; i < 100; ++i) {
        const int n = RandomBetween(5, 8);
        EXPECT_GE(n, 5);
        EXPECT_LT(n, 8);
    }
    EXPECT_EQ(Max(-1, 2), 2);
    EXPECT_EQ(Min(-1, 2), -1);
}
