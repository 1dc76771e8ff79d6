// The domain editor's panel rules and CREATE DOMAIN text, without a window.
#include <gtest/gtest.h>

#include "DomainStatements.h"
#include "QtPrinters.h"

namespace S = DomainStatements;
using F = TDomainField;

namespace {

TDomainFields Fields(const QString& name, const QString& type, const QString& size = {}, const QString& scale = {}) {
    TDomainFields f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

}  // namespace

TEST(DomainStatements, CreateTexts) {
    TDomainFields text = S::Defaults(3000000);
    text.name = "D";
    text.type = "VARCHAR";
    text.size = "10";
    text.dimension1 = " 5 ";
    text.dimension2 = "3";
    TDomainFields none = Fields("D", "CHAR", "1");
    none.charSet = "NONE";
    none.collation = "WIN_PTBR";
    TDomainFields clauses = Fields("D_SIGLA", "CHAR", "2");
    clauses.charSet = "UTF8";
    clauses.defaultValue = "'SP'";
    clauses.check = "VALUE = UPPER(VALUE)";
    clauses.notNull = true;
    TDomainFields blob = Fields("D_MEMO", "BLOB");
    blob.subType = "1";
    blob.segment = "80";
    blob.dimension1 = "5";  // a blob has no array part
    blob.charSet = "UTF8";  // nor a character set here
    TDomainFields array = Fields("D", "INTEGER");
    array.dimension1 = "4";
    array.dimension2 = " ";
    TDomainFields numeric = Fields("D", "NUMERIC", "18", "2");
    numeric.charSet = "WIN1252";  // only text types take one
    numeric.collation = "WIN_PTBR";
    const struct {
        TDomainFields fields;
        QString expected;
    } cases[] = {
        {text, "create domain D as VARCHAR(10)[5,3] CHARACTER SET WIN1252 COLLATE WIN_PTBR;"},
        {none, "create domain D as CHAR(1) CHARACTER SET NONE COLLATE NONE;"},
        {clauses,
         "create domain D_SIGLA as CHAR(2) CHARACTER SET UTF8 DEFAULT 'SP' CHECK (VALUE = UPPER(VALUE)) NOT NULL;"},
        {blob, "create domain D_MEMO as BLOB SUB_TYPE 1 SEGMENT SIZE 80;"},
        {Fields("D", "DOUBLE"), "create domain D as DOUBLE PRECISION;"},
        {Fields("D", "DOUBLE PRECISION"), "create domain D as DOUBLE PRECISION;"},
        {numeric, "create domain D as NUMERIC(18,2);"},
        {Fields("D", "DECIMAL", "10", "3"), "create domain D as DECIMAL(10,3);"},
        {array, "create domain D as INTEGER[4];"},
        {Fields("Meu Dominio    ", "BIGINT"), "create domain \"Meu Dominio\" as BIGINT;"},  // the padding off
        {Fields(" d_low", "BIGINT"), "create domain \" d_low\" as BIGINT;"},  // a leading blank is the name's
        {Fields("D", "TIMESTAMP WITH TIME ZONE"), "create domain D as TIMESTAMP WITH TIME ZONE;"},
        // What the server refuses still goes as typed: its message tells the user.
        {Fields("D", "CHAR"), "create domain D as CHAR();"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::CreateDomain(3, c.fields), c.expected);
}

TEST(DomainStatements, CreateLeavesThePanelAsSent) {
    TDomainFields f = Fields("D", "DOUBLE");
    f.charSet = "NONE";
    f.collation = "WIN_PTBR";
    const TDomainFields prepared = S::PreparedForCreate(f);
    EXPECT_EQ(prepared.type, "DOUBLE PRECISION");
    EXPECT_EQ(prepared.collation, "NONE");
    f.charSet = "UTF8";
    EXPECT_EQ(S::PreparedForCreate(f).collation, "WIN_PTBR");
}

TEST(DomainStatements, TypeListByServerVersion) {
    const QStringList base = {"CHAR",    "VARCHAR", "SMALLINT", "INTEGER", "BIGINT",    "FLOAT", "DOUBLE",
                              "NUMERIC", "DECIMAL", "DATE",     "TIME",    "TIMESTAMP", "BLOB"};
    EXPECT_EQ(S::TypeNames(2005000), base);
    EXPECT_EQ(S::TypeNames(3000000), base + QStringList({"BOOLEAN"}));
    EXPECT_EQ(S::TypeNames(4000000), base + QStringList({"BOOLEAN", "DECFLOAT(16)", "DECFLOAT(34)", "INT128",
                                                         "TIME WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"}));
}

TEST(DomainStatements, DefaultsByServerVersion) {
    const TDomainFields old = S::Defaults(1005000);
    EXPECT_EQ(old.collation, "PXW_INTL850");
    const TDomainFields current = S::Defaults(2000000);
    EXPECT_EQ(current.collation, "WIN_PTBR");
    EXPECT_EQ(current.name, "");
    EXPECT_EQ(current.type, "CHAR");
    EXPECT_EQ(current.size, "15");
    EXPECT_EQ(current.scale, "0");
    EXPECT_EQ(current.subType, "0");
    EXPECT_EQ(current.segment, "0");
    EXPECT_EQ(current.charSet, "WIN1252");
    EXPECT_TRUE(current.defaultValue.isEmpty() && current.check.isEmpty() && current.dimension1.isEmpty() &&
                current.dimension2.isEmpty());
    EXPECT_FALSE(current.notNull);
}

TEST(DomainStatements, TypeEnablesItsFields) {
    const QList<F> numericOn = {F::Size, F::Scale, F::Dimension1, F::Dimension2};
    const QList<F> numericOff = {F::CharSet, F::Collation, F::SubType, F::Segment};
    const QList<F> textOn = {F::Size, F::CharSet, F::Collation, F::Dimension1, F::Dimension2};
    const QList<F> textOff = {F::Scale, F::SubType, F::Segment};
    const QList<F> otherOn = {F::Dimension1, F::Dimension2};
    const QList<F> otherOff = {F::Size, F::Scale, F::CharSet, F::Collation, F::SubType, F::Segment};
    const struct {
        QString type;
        QList<F> enabled;
        QList<F> disabled;
        F focus;
    } cases[] = {
        {"NUMERIC", numericOn, numericOff, F::Size},
        {" DECIMAL ", numericOn, numericOff, F::Size},
        {"BLOB",
         {F::SubType, F::Segment},
         {F::Size, F::Scale, F::CharSet, F::Collation, F::Dimension1, F::Dimension2},
         F::SubType},
        {"CHAR", textOn, textOff, F::Size},
        {"VARCHAR", textOn, textOff, F::Size},
        {"INTEGER", otherOn, otherOff, F::DefaultValue},
        {"DOUBLE PRECISION", otherOn, otherOff, F::DefaultValue},
    };
    for (const auto& c : cases) {
        const std::optional<TDomainTypeFields> fields = S::TypeFields(c.type);
        ASSERT_TRUE(fields) << c.type.toStdString();
        EXPECT_EQ(fields->enabled, c.enabled) << c.type.toStdString();
        EXPECT_EQ(fields->disabled, c.disabled) << c.type.toStdString();
        EXPECT_EQ(fields->focus, c.focus) << c.type.toStdString();
    }
    EXPECT_FALSE(S::TypeFields("  "));  // an empty type changes nothing
}

TEST(DomainStatements, StoredTypeReadsBack) {
    const struct {
        const char* what;
        TDomainStoredType stored;
        TDomainShownType shown;
    } cases[] = {
        {"NUMERIC(18,2)", {"BIGINT", 1, 8, 18, 2}, {"NUMERIC", 18, 2}},
        {"DECIMAL(10,3)", {"BIGINT", 2, 8, 10, 3}, {"DECIMAL", 10, 3}},
        {"NUMERIC(18) without scale", {"BIGINT", 1, 8, 18, 0}, {"NUMERIC", 18, 0}},
        {"BIGINT", {"BIGINT", 0, 8, 0, 0}, {"BIGINT", 8, 0}},
        {"INT128 as NUMERIC(38,4)", {"INT128", 1, 16, 38, 4}, {"NUMERIC", 38, 4}},
        {"INT128", {"INT128", 0, 16, 0, 0}, {"INT128", 16, 0}},
        {"dialect-1 NUMERIC(15,2)", {"DOUBLE", 0, 8, 15, 2}, {"NUMERIC", 15, 2}},
        {"dialect-1 DECIMAL without precision", {"DOUBLE", 2, 8, 0, 2}, {"DECIMAL", 15, 2}},
        {"DOUBLE PRECISION", {"DOUBLE", 0, 8, 0, 0}, {"DOUBLE PRECISION", 8, 0}},
        {"NUMERIC(9,2) kept as INTEGER", {"INTEGER", 1, 4, 9, 2}, {"INTEGER", 4, 2}},
        {"VARCHAR(10)", {"VARCHAR  ", 0, 10, 0, 0}, {"VARCHAR", 10, 0}},
        {"an unknown code", {"DESCONHECIDO", 0, 8, 0, 0}, {"DESCONHECIDO", 8, 0}},
    };
    for (const auto& c : cases) {
        const TDomainShownType shown = S::ShownType(c.stored);
        EXPECT_EQ(shown.type, c.shown.type) << c.what;
        EXPECT_EQ(shown.size, c.shown.size) << c.what;
        EXPECT_EQ(shown.scale, c.shown.scale) << c.what;
    }
}
