// The domain editor's panel rules and CREATE DOMAIN text, without a window.
#include <gtest/gtest.h>

#include "DomainStatements.h"
#include "PxoCatalogCodes.h"
#include "QtPrinters.h"

namespace S = DomainStatements;

namespace {

// Builds a TDomainFields with only name, type, size and scale set, so every other member keeps its
// default-constructed value rather than the panel defaults that S::Defaults gives.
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
    // Starts from the server defaults, so the expected text carries CHARACTER SET WIN1252 COLLATE
    // WIN_PTBR even though this case never sets them.
    TDomainFields text = S::Defaults(3000000);
    text.name = "D";
    text.type = "VARCHAR";
    text.size = "10";
    // The padded " 5 " shows that dimensions are trimmed: together with "3" it becomes [5,3].
    text.dimension1 = " 5 ";
    text.dimension2 = "3";
    TDomainFields none = Fields("D", "CHAR", "1");
    // A NONE character set with a WIN_PTBR collation still yields COLLATE NONE, because the
    // collation follows the NONE set.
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
    // A dimension of only blanks counts as absent, so this case gives INTEGER[4] and not
    // INTEGER[4,].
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
        {Fields("D", "double precision"), "create domain D as DOUBLE PRECISION;"},
    };
    // Each case compares the whole statement built for dialect 3, so clause order and spacing are
    // part of the check.
    for (const auto& c : cases) EXPECT_EQ(S::CreateDomain(3, c.fields), c.expected);
}

// PreparedForCreate returns the fields as they will be sent, and the panel then shows that copy.
TEST(DomainStatements, CreateLeavesThePanelAsSent) {
    TDomainFields f = Fields("D", "DOUBLE");
    f.charSet = "NONE";
    f.collation = "WIN_PTBR";
    // DOUBLE is written out as DOUBLE PRECISION, and a NONE set forces the collation to NONE.
    const TDomainFields prepared = S::PreparedForCreate(f);
    EXPECT_EQ(prepared.type, "DOUBLE PRECISION");
    EXPECT_EQ(prepared.collation, "NONE");
    // The same f is reused with its collation still WIN_PTBR; under UTF8 that collation is kept,
    // so the NONE rewrite applies only to the NONE set.
    f.charSet = "UTF8";
    EXPECT_EQ(S::PreparedForCreate(f).collation, "WIN_PTBR");
}

TEST(DomainStatements, DefaultsByServerVersion) {
    // The collation default depends on the server version number: 1005000 gives PXW_INTL850, while
    // 2000000 and above give WIN_PTBR.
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

// What the type boxes show of a stored domain: an exact number by its sub type, precision and scale
// whatever type keeps it, a text type's length in characters, a type without a length the length
// and scale the catalog stores.
TEST(DomainStatements, StoredTypeReadsBack) {
    namespace T = RdbFieldType;
    // Each case gives a catalog record and the four type-box texts it must produce.
    const struct {
        const char* what;
        // Fields left out of a brace list default, so segment is 0 except in the blob case.
        TDomainStoredType stored;  // code, sub type, bytes, precision, scale, segment
        QString charSet;
        // Text types show a length in characters, not bytes: VARCHAR in UTF8 stores 40 bytes and
        // 40 / 4 gives 10, and CHAR in UNICODE_FSS stores 9 bytes and 9 / 3 gives 3. The blob's
        // stored -1 is read as unsigned 16 bits, so -1 + 65536 gives 65535. An unknown code such
        // as 250 is shown as its number. A dialect-1 DECIMAL with precision 0 is shown as 15.
        QStringList shown;  // type, size, scale, segment
    } cases[] = {
        {"NUMERIC(18,2)", {T::Bigint, 1, 8, 18, 2}, {}, {"NUMERIC", "18", "2", ""}},
        {"DECIMAL(10,3)", {T::Bigint, 2, 8, 10, 3}, {}, {"DECIMAL", "10", "3", ""}},
        {"NUMERIC(18) without scale", {T::Bigint, 1, 8, 18, 0}, {}, {"NUMERIC", "18", "0", ""}},
        {"BIGINT", {T::Bigint, 0, 8, 0, 0}, {}, {"BIGINT", "8", "0", ""}},
        {"INT128 as NUMERIC(38,4)", {T::Int128, 1, 16, 38, 4}, {}, {"NUMERIC", "38", "4", ""}},
        {"INT128", {T::Int128, 0, 16, 0, 0}, {}, {"INT128", "16", "0", ""}},
        {"dialect-1 NUMERIC(15,2)", {T::Double, 0, 8, 15, 2}, {}, {"NUMERIC", "15", "2", ""}},
        {"dialect-1 DECIMAL without precision", {T::Double, 2, 8, 0, 2}, {}, {"DECIMAL", "15", "2", ""}},
        {"DOUBLE PRECISION", {T::Double, 0, 8, 0, 0}, {}, {"DOUBLE PRECISION", "8", "0", ""}},
        {"NUMERIC(9,2) kept as INTEGER", {T::Integer, 1, 4, 9, 2}, {}, {"NUMERIC", "9", "2", ""}},
        {"DECIMAL(4,1) kept as SMALLINT", {T::Smallint, 2, 2, 4, 1}, {}, {"DECIMAL", "4", "1", ""}},
        {"VARCHAR(10)", {T::Varchar, 0, 10, 0, 0}, "WIN1252", {"VARCHAR", "10", "0", ""}},
        {"VARCHAR(10) in UTF8", {T::Varchar, 0, 40, 0, 0}, "UTF8", {"VARCHAR", "10", "0", ""}},
        {"CHAR(3) in UNICODE_FSS", {T::Char, 0, 9, 0, 0}, "UNICODE_FSS", {"CHAR", "3", "0", ""}},
        {"TIMESTAMP", {T::Timestamp, 0, 8, 0, 0}, {}, {"TIMESTAMP", "8", "0", ""}},
        {"a blob's segment size above 32767, which the catalog keeps negative",
         {T::Blob, 1, 8, 0, 0, -1},
         "UTF8",
         {"BLOB", "8", "0", "65535"}},
        {"an unknown code", {250, 0, 8, 0, 0}, {}, {"250", "8", "0", ""}},
    };
    // Each case fills only the type and character set of a TDomainDetail. The character set must
    // come back unchanged in the shown entry.
    for (const auto& c : cases) {
        TDomainDetail domain;
        domain.type = c.stored;
        domain.charSet = c.charSet;
        const TTypeEntry shown = S::ShownEntry(domain);
        EXPECT_EQ(QStringList({shown.Type, shown.Size, shown.Scale, shown.Segment}), c.shown) << c.what;
        EXPECT_EQ(shown.CharSet, c.charSet) << c.what;
    }
}
