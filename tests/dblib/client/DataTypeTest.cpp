// The one data type value: every type Firebird 3 declares, stored by the server and read back from
// its catalog, reads as the text it was declared with; the texts read back into the same value in
// every spelling; the keywords and parts of each kind.
#include <gtest/gtest.h>

#include "FbFixture.h"
#include "PxoCatalogCodes.h"
#include "PxoDataType.h"
#include "PxoSQL.h"

namespace {

using K = TPxoTypeKind;

// What a domain's declared type reads back as, through RDB$FIELDS and RDB$TYPES.
struct DeclaredCase {
    const char* declared;  // as the domain is created
    const char* read;      // DataTypeText of what the catalog keeps
};

const DeclaredCase kDeclared[] = {
    {"CHAR(15)", "CHAR(15)"},
    {"VARCHAR(60)", "VARCHAR(60)"},
    {"VARCHAR(8191) CHARACTER SET UTF8", "VARCHAR(8191)"},  // characters, not bytes
    {"SMALLINT", "SMALLINT"},
    {"INTEGER", "INTEGER"},
    {"BIGINT", "BIGINT"},
    {"FLOAT", "FLOAT"},
    {"DOUBLE PRECISION", "DOUBLE PRECISION"},
    {"NUMERIC(4,1)", "NUMERIC(4,1)"},  // kept in a SMALLINT
    {"NUMERIC(9,2)", "NUMERIC(9,2)"},  // in an INTEGER
    {"NUMERIC(18,2)", "NUMERIC(18,2)"},
    {"NUMERIC(15,0)", "NUMERIC(15,0)"},
    {"DECIMAL(10,3)", "DECIMAL(10,3)"},
    {"DECIMAL(4,1)", "DECIMAL(4,1)"},
    {"DATE", "DATE"},
    {"TIME", "TIME"},
    {"TIMESTAMP", "TIMESTAMP"},
    {"BOOLEAN", "BOOLEAN"},
    {"BLOB SUB_TYPE 1 SEGMENT SIZE 80", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
    {"BLOB SUB_TYPE 0 SEGMENT SIZE 4096", "BLOB SUB_TYPE 0 SEGMENT SIZE 4096"},
    {"BLOB SUB_TYPE -5 SEGMENT SIZE 0", "BLOB SUB_TYPE -5 SEGMENT SIZE 0"},
    // A segment size above 32767, which the catalog keeps in a small integer.
    {"BLOB SUB_TYPE 0 SEGMENT SIZE 65535", "BLOB SUB_TYPE 0 SEGMENT SIZE 65535"},
    {"BLOB SUB_TYPE 0 SEGMENT SIZE 40000", "BLOB SUB_TYPE 0 SEGMENT SIZE 40000"},
    {"INTEGER[3]", "INTEGER[3]"},
    {"VARCHAR(10)[0:4,2]", "VARCHAR(10)[0:4,2]"},
};

class DataTypeOnTheServer : public FbDatabaseTest {};

// A value of the kind with its numbers, as the cases below spell it.
TPxoDataType Type(K kind, int length = 0, int precision = 0, int scale = 0) {
    TPxoDataType type;
    type.Kind = kind;
    type.Length = length;
    type.Precision = precision;
    type.Scale = scale;
    return type;
}
TPxoDataType Blob(int subType, int segment) {
    TPxoDataType type = Type(K::Blob);
    type.SubType = subType;
    type.Segment = segment;
    return type;
}
TPxoDataType Named(const QString& name) {
    TPxoDataType type = Type(K::Named);
    type.Name = name;
    return type;
}

}  // namespace

TEST_F(DataTypeOnTheServer, EveryDeclaredTypeReadsBackAsDeclared) {
    QStringList schema;
    int n = 0;
    for (const DeclaredCase& c : kDeclared)
        schema << QString("create domain D%1 as %2").arg(++n, 2, 10, QChar('0')).arg(c.declared);
    OpenWith(schema);
    auto q = Linked<TPxoSQL>();
    q->SetSQL(
        "select f.rdb$field_name, t.rdb$type_name, f.rdb$field_sub_type, f.rdb$field_length,"
        " f.rdb$character_length, f.rdb$field_precision, f.rdb$field_scale, f.rdb$segment_length,"
        " (select list(d.rdb$lower_bound || ':' || d.rdb$upper_bound) from rdb$field_dimensions d"
        "   where d.rdb$field_name = f.rdb$field_name)"
        " from rdb$fields f join rdb$types t on t.rdb$type = f.rdb$field_type"
        " and t.rdb$field_name = 'RDB$FIELD_TYPE' where f.rdb$field_name starting 'D'"
        " order by f.rdb$field_name");
    int row = 0;
    for (q->ExecQuery(); !q->Eof(); q->Next(), ++row) {
        ASSERT_LT(row, n);
        TPxoCatalogType stored;
        stored.FieldType = FieldTypeOfTypeName(q->Fields(1).AsString());
        stored.SubType = q->Fields(2).AsInteger();
        stored.Length = q->Fields(3).AsInteger();
        stored.CharacterLength = q->Fields(4).AsInteger();
        stored.Precision = q->Fields(5).AsInteger();
        stored.Scale = q->Fields(6).AsInteger();
        stored.Segment = q->Fields(7).AsInteger();
        TPxoDataType type = DataTypeFromCatalog(stored);
        // Dimensions in the order the server lists them: by dimension.
        for (const QString& bounds : q->Fields(8).AsString().split(',', Qt::SkipEmptyParts))
            type.Dimensions << TPxoArrayBound{bounds.section(':', 0, 0).toInt(), bounds.section(':', 1, 1).toInt()};
        EXPECT_EQ(DataTypeText(type), QString(kDeclared[row].read)) << kDeclared[row].declared;
        // The text reads back into the same value, but for what the catalog says beyond it.
        TPxoDataType parsed = ParseDataType(DataTypeText(type));
        if (TypeParts(type.Kind).Scale || !TypeParts(type.Kind).Length) parsed.Length = type.Length;
        EXPECT_EQ(parsed, type) << kDeclared[row].declared;
    }
    q->Close();
    EXPECT_EQ(row, n);
}

// The catalog's numbers of the types a database of another dialect or a newer server keeps.
TEST(DataType, CatalogNumbers) {
    const struct {
        TPxoCatalogType stored;  // type, sub type, bytes, characters, precision, scale, segment
        const char* text;
    } cases[] = {
        {{RdbFieldType::Double, 0, 8, 0, 0, -2, 0}, "NUMERIC(15,2)"},   // dialect 1 NUMERIC(15,2)
        {{RdbFieldType::Double, 2, 8, 0, 12, -2, 0}, "DECIMAL(12,2)"},  // with its precision
        {{RdbFieldType::Integer, 0, 4, 0, 0, -2, 0}, "NUMERIC(9,2)"},   // no precision: what keeps it
        {{RdbFieldType::Bigint, 1, 8, 0, 0, 0, 0}, "NUMERIC(18,0)"},
        {{RdbFieldType::Int128, 2, 16, 0, 30, -4, 0}, "DECIMAL(30,4)"},
        {{RdbFieldType::Int128, 0, 16, 0, 0, 0, 0}, "INT128"},
        {{RdbFieldType::Char, 0, 40, 0, 0, 0, 0}, "CHAR(40)"},  // a read without characters: the bytes
        {{RdbFieldType::CString, 0, 80, 0, 0, 0, 0}, "CSTRING(80)"},
        {{RdbFieldType::TimestampWithTimeZone, 0, 12, 0, 0, 0, 0}, "TIMESTAMP WITH TIME ZONE"},
        {{RdbFieldType::DecFloat16, 0, 8, 0, 16, 0, 0}, "DECFLOAT(16)"},
        {{11, 0, 8, 0, 0, 0, 0}, "DOUBLE PRECISION"},  // D_FLOAT
        {{999, 0, 8, 0, 0, 0, 0}, ""},
        {{RdbFieldType::Blob, 0, 8, 0, 0, 0, -1}, "BLOB SUB_TYPE 0 SEGMENT SIZE 65535"},  // as the catalog reads
    };
    for (const auto& c : cases) EXPECT_EQ(DataTypeText(DataTypeFromCatalog(c.stored)), QString(c.text)) << c.text;
    const struct {
        const char* name;
        int code;
    } names[] = {{"LONG", RdbFieldType::Integer},   {"VARYING ", RdbFieldType::Varchar},
                 {"TEXT", RdbFieldType::Char},      {"TIME WITH TIMEZONE", RdbFieldType::TimeWithTimeZone},
                 {"INT64", RdbFieldType::Bigint},   {"DOUBLE", RdbFieldType::Double},
                 {"D_FLOAT", RdbFieldType::Double}, {"NADA", 0}};
    for (const auto& c : names) EXPECT_EQ(FieldTypeOfTypeName(c.name), c.code) << c.name;
}

// The spellings the statements, grids and the extractor write, and their reading back.
TEST(DataType, SpellingsReadBack) {
    const TPxoTypeSpelling entry{", ", true, true, true};
    const TPxoTypeSpelling grid{",", false, true, false};
    const TPxoTypeSpelling compact{",", true, false, false};
    const TPxoDataType numeric = Type(K::Numeric, 0, 15, 2);
    const TPxoDataType text = Blob(1, 80);
    const TPxoDataType binary = Blob(0, 0);
    const TPxoDataType dbl = Type(K::Double);
    TPxoDataType array = Type(K::Varchar, 10);
    array.Dimensions = {{1, 5}, {0, 3}};
    const struct {
        TPxoDataType type;
        TPxoTypeSpelling spelling;
        const char* text;
    } cases[] = {
        {numeric, entry, "NUMERIC(15, 2)"},
        {numeric, grid, "NUMERIC(15,2)"},
        {text, entry, "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
        {text, compact, "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
        {binary, entry, "BLOB SUB_TYPE 0 SEGMENT SIZE 0"},
        {binary, compact, "BLOB"},
        {dbl, grid, "DOUBLE"},
        {dbl, entry, "DOUBLE PRECISION"},
        {array, grid, "VARCHAR(10)[5,0:3]"},
        {Named("D_NOME"), grid, "D_NOME"},
        {Type(K::Char), grid, "CHAR"},
        {Type(K::Decimal), grid, "DECIMAL"},
        {TPxoDataType(), grid, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataTypeText(c.type, c.spelling), QString(c.text)) << c.text;
        EXPECT_EQ(ParseDataType(c.text), c.type) << c.text;
    }
    // Letter case, blanks and a character set clause; what is no type is a name.
    TPxoDataType withCharSet = Type(K::Varchar, 20);
    withCharSet.CharSet = "win1252";
    EXPECT_EQ(ParseDataType(" varchar ( 20 )  character set win1252"), withCharSet);
    EXPECT_EQ(ParseDataType("decimal(9 , 3)"), Type(K::Decimal, 0, 9, 3));
    EXPECT_EQ(ParseDataType("CHARGES"), Named("CHARGES"));
    EXPECT_EQ(ParseDataType("COMPUTED BY"), Named("COMPUTED BY"));
    EXPECT_EQ(ParseDataType("VARCHAR(10,2)").Kind, K::Named);
    TPxoDataType cstring = Type(K::CString, 80);
    cstring.CharSet = "UTF8";
    EXPECT_EQ(CharSetClause(cstring), " CHARACTER SET UTF8");
    cstring.Kind = K::Integer;
    EXPECT_EQ(CharSetClause(cstring), "");
}

TEST(DataType, KeywordsAndParts) {
    const struct {
        const char* keyword;
        K kind;
        const char* parts;  // length, scale, blob, character set, array
        int since;
    } cases[] = {
        {"char", K::Char, "x..xx", 0},
        {" VARCHAR ", K::Varchar, "x..xx", 0},
        {"CSTRING", K::CString, "x..xx", 0},
        {"NUMERIC", K::Numeric, "xx..x", 0},
        {"decimal", K::Decimal, "xx..x", 0},
        {"BLOB", K::Blob, "..x..", 0},
        {"DOUBLE", K::Double, "....x", 0},
        {"DOUBLE  PRECISION", K::Double, "....x", 0},
        {"BOOLEAN", K::Boolean, "....x", 3000000},
        {"DECFLOAT(16)", K::DecFloat16, "....x", 4000000},
        {"TIME WITH TIME ZONE", K::TimeWithTimeZone, "....x", 4000000},
        {"INT128", K::Int128, "....x", 4000000},
        {"D_NOME", K::Named, ".....", 0},
        {"COMPUTED BY", K::Named, ".....", 0},
        {"  ", K::None, ".....", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfKeyword(c.keyword), c.kind) << c.keyword;
        const TPxoTypeParts p = TypeParts(c.kind);
        QString parts;
        for (bool part : {p.Length, p.Scale, p.Blob, p.CharSet, p.Array}) parts += part ? 'x' : '.';
        EXPECT_EQ(parts, c.parts) << c.keyword;
        EXPECT_EQ(TypeSinceVersion(c.kind), c.since) << c.keyword;
    }
    EXPECT_EQ(TypeKeyword(K::Double), "DOUBLE PRECISION");
    EXPECT_EQ(TypeKeyword(K::Named), "");
    EXPECT_EQ(FindCharSetByName("utf8")->BytesPerCharacter, 4);
    EXPECT_EQ(FindCharSetByName("NADA"), nullptr);
}
