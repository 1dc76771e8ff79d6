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
        {3, "  order ", "ORDER"},  {3, "\"a\"\"B\"", "a\"B"},           {1, "\"a\"\"B\"", "\"A\"\"B\""},
        {3, "\"abc", ""},  // no closing quote: no name
        {3, "\" lead\"", " lead"}, {3, "\"Mixed Case\"", "Mixed Case"}, {1, " tabela ", "TABELA"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeIdentifier(c.dialect, c.in), c.out) << c.in.toStdString();
}

TEST(Identifier, QuoteByDialect) {
    const IdentifierCase cases[] = {
        {3, "MyT", "\"MyT\""},
        {1, " myt ", "MYT"},
        {3, "a\"b", "\"a\"\"b\""},  // inner quotes doubled
        {3, " x ", "\" x\""},       // the catalog's padding is no part of a name; a leading blank is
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

// The one test of "this is the object": exact characters, letter case and leading blanks counting,
// the fixed-length column's trailing padding aside.
TEST(Identifier, SameNameIsTheExactName) {
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {"G_LOW", "G_LOW", true},
        {"G_LOW                          ", "G_LOW", true},  // as a CHAR(31) column reads
        {"g_low", "G_LOW", false},
        {" g_low", "g_low", false},
        {" g_low   ", " g_low", true},
        {QString::fromUtf8("t_ação"), QString::fromUtf8("T_AÇÃO"), false},
        {"a\"b", "a\"b", true},
        {"", "", true},
        {"", " ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a.toStdString() << "|" << c.b.toStdString();
    EXPECT_EQ(CatalogName(u" g_low    "), " g_low");
    const QStringList twins = {"G_LOW  ", "g_low", " g_low"};
    EXPECT_EQ(IndexOfName(twins, u"g_low"), 1);
    EXPECT_EQ(IndexOfName(twins, u"G_LOW"), 0);
    EXPECT_EQ(IndexOfName(twins, u" g_low"), 2);
    EXPECT_EQ(IndexOfName(twins, u"G_L"), -1);
    // Searched from a later row, as a list read in parts is searched: only the later rows count.
    EXPECT_EQ(IndexOfName(twins + twins, u"g_low", 2), 4);
    EXPECT_EQ(IndexOfName(twins, u"g_low", 2), -1);
    EXPECT_EQ(NameLiteral(u" g'low   "), "' g''low'");
}

// What a name box's text names, as a statement reads a name; a text that makes no name exactly says
// why, in Portuguese, naming the text.
TEST(Identifier, ATypedNameIsTheNameAStatementReads) {
    const QString longest = "A" + QString(30, 'b');           // 31 bytes
    const QString accented = QString(15, QChar(0xE7)) + "x";  // 15 two-byte letters and one: 31 bytes
    const struct {
        int dialect;
        QString typed;
        QString name;
        QString problem;  // words of the message; "" when the text makes the name
    } cases[] = {
        {3, "seq_pedido", "SEQ_PEDIDO", ""},
        {3, "\"seq_pedido\"", "seq_pedido", ""},
        {3, "  \"seq_pedido\"  ", "seq_pedido", ""},
        {3, "\" g_low\"", " g_low", ""},
        {3, "\"a\"\"b\"", "a\"b", ""},
        {3, QString::fromUtf8("ação"), QString::fromUtf8("AÇÃO"), ""},
        {3, QString::fromUtf8("\"Вася Пупкин\""), QString::fromUtf8("Вася Пупкин"), ""},
        {3, "order", "ORDER", ""},
        {3, "MEU PAPEL", "MEU PAPEL", ""},
        {3, "\"" + longest + "\"", longest, ""},
        {3, "\"" + accented + "\"", accented, ""},
        {3, "", "", ""},
        {3, "   ", "", ""},
        {3, "\"abc", "", QString::fromUtf8("as aspas duplas não se fecham")},
        {3, "\"abc\"d", "", QString::fromUtf8("há texto depois das aspas")},
        {3, "a\"b", "", QString::fromUtf8("há aspas duplas num nome sem aspas")},
        {3, "\"\"", "", QString::fromUtf8("o nome está vazio")},
        {3, "\"g_low \"", "", QString::fromUtf8("um nome não termina em espaço")},
        {3, "\"" + longest + "c\"", "", "passa de 31 bytes"},
        {3, "\"" + accented + "y\"", "", "passa de 31 bytes"},
        {1, "g_low", "G_LOW", ""},
        {1, "\"g_low\"", "", QString::fromUtf8("no dialeto 1")},
    };
    for (const auto& c : cases) {
        const TTypedName typed = ReadTypedName(c.dialect, c.typed);
        EXPECT_EQ(typed.name, c.name) << c.typed.toStdString();
        EXPECT_EQ(typed.Made(), c.problem.isEmpty()) << c.typed.toStdString();
        if (!c.problem.isEmpty()) {
            EXPECT_TRUE(typed.problem.contains(c.problem)) << typed.problem.toStdString();
            EXPECT_TRUE(typed.problem.contains(c.typed.trimmed())) << typed.problem.toStdString();
        }
    }
    // What a name box shows of a name reads back as that name.
    for (const QString& name : {QString("G_LOW"), QString("g_low"), QString(" g_low"), QString("a\"b"),
                                QString("ORDER"), QString("COMMENT"), longest, accented})
        EXPECT_EQ(ReadTypedName(3, QuoteIdentifierIfNeeded(3, name)).name, name) << name.toStdString();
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
