// The stored procedure editor's texts: the parameter rows ">>" adds, the generated CREATE PROCEDURE
// script, and how stored parameter types read back.
#include <gtest/gtest.h>

#include "ProcedureStatements.h"
#include "QtPrinters.h"
#include "TypeTexts.h"

namespace S = ProcedureStatements;

// Each entry maps to a grid row. INTEGER, DOUBLE and DATE ignore the length. VARCHAR and CHAR take
// the length and a CHARACTER SET clause. NUMERIC and DECIMAL take both numbers, as in "15", "2"
// giving NUMERIC(15, 2). A scope of "Entrada" in any letter case reads as Entrada, and every other
// text, even "qualquer", reads as Saída.
TEST(ProcedureStatements, ParameterRows) {
    const struct {
        TProcedureParameterEntry entry;
        TProcedureParameter row;
    } cases[] = {
        {{"A", "INTEGER", "15", "0", "Entrada", "WIN1252"}, {"A", "INTEGER", "Entrada"}},
        {{"B", "VARCHAR", "10", "0", "Entrada", "WIN1252"}, {"B", "VARCHAR(10) CHARACTER SET WIN1252", "Entrada"}},
        {{"C", "CHAR", "2", "0", "ENTRADA", "  "}, {"C", "CHAR(2) CHARACTER SET UTF8", "Entrada"}},  // the default set
        {{"R", "DOUBLE", "15", "0", "Saída", "WIN1252"}, {"R", "DOUBLE PRECISION", "Saída"}},
        {{"V", "NUMERIC", "15", "2", "saída", "WIN1252"}, {"V", "NUMERIC(15, 2)", "Saída"}},
        {{"D", "DECIMAL", "10", "3", "qualquer", ""}, {"D", "DECIMAL(10, 3)", "Saída"}},
        {{"", "DATE", "15", "0", "Entrada", ""}, {"", "DATE", "Entrada"}},  // no name: added, never generated
    };
    for (const auto& c : cases) {
        // "UTF8" stands in for a blank character set: case C's "  " comes out as CHARACTER SET
        // UTF8, while WIN1252 is kept as given.
        const TProcedureParameter row = S::ParameterRow(c.entry, "UTF8");
        EXPECT_EQ(row.name, c.row.name) << c.entry.name.toStdString();
        EXPECT_EQ(row.type, c.row.type) << c.entry.name.toStdString();
        EXPECT_EQ(row.scope, c.row.scope) << c.entry.name.toStdString();
    }
    // Scope indexes map to the two texts: 0 is input, 1 is output.
    EXPECT_EQ(S::ScopeOf(0), "Entrada");
    EXPECT_EQ(S::ScopeOf(1), "Saída");
}

// Inputs go in parentheses after the name, and outputs after RETURNS in their own parentheses,
// each keeping the rows' relative order. The name is trimmed. Rows with blank names are dropped,
// and with nothing left neither the parentheses nor RETURNS appear. Names that need it are written
// between double quotes, "order" and "VALUE" among them.
TEST(ProcedureStatements, CreateTemplate) {
    // Every expected script ends with this body, closed by ^ and then SET TERM back to ;.
    const QString tail =
        "AS\r\n/* Declare suas variáveis */\r\n/* DECLARE VARIABLE ... */\r\nBEGIN\r\n"
        "/* Insira o seu código abaixo */\r\n\r\nEND\r\n^\r\nSET TERM ;^";
    const struct {
        const char* what;
        QString name;
        QList<TProcedureParameter> rows;
        QString expected;
    } cases[] = {
        {"inputs and an output",
         "P",
         {{"A", "INTEGER", "Entrada"},
          {"B", "VARCHAR(10) CHARACTER SET WIN1252", "Entrada"},
          {"R", "DOUBLE PRECISION", "Saída"}},
         "SET TERM ^;\r\nCREATE PROCEDURE P(A INTEGER, B VARCHAR(10) CHARACTER SET WIN1252)\r\nRETURNS\r\n"
         "(R DOUBLE PRECISION)\r\n\r\n" +
             tail},
        {"no parameters", "P    ", {}, "SET TERM ^;\r\nCREATE PROCEDURE P\r\n" + tail},
        {"outputs only, mixed order kept",
         "P",
         {{"X", "INTEGER", "Saída"}, {"A", "DATE", "Entrada"}, {"Y", "BIGINT", "Saída"}},
         "SET TERM ^;\r\nCREATE PROCEDURE P(A DATE)\r\nRETURNS\r\n(X INTEGER, Y BIGINT)\r\n\r\n" + tail},
        {"rows without a name are left out",
         "P",
         {{"", "INTEGER", "Entrada"}, {"  ", "INTEGER", "Saída"}},
         "SET TERM ^;\r\nCREATE PROCEDURE P\r\n" + tail},
        {"names by the identifier rule",
         "Meu Proc",
         {{"order", "INTEGER", "ENTRADA"}, {"VALUE", "INTEGER", "saída"}},
         "SET TERM ^;\r\nCREATE PROCEDURE \"Meu Proc\"(\"order\" INTEGER)\r\nRETURNS\r\n(\"VALUE\" INTEGER)\r\n\r\n" +
             tail},
    };
    // The name and rows are passed with a leading 3, the same in every case.
    for (const auto& c : cases) EXPECT_EQ(S::CreateTemplate(3, c.name, c.rows), c.expected) << c.what;
}

// A parameter's stored type as the grid shows it, and an external function argument's.
TEST(TypeTexts, StoredTypesReadBack) {
    using P = TRoutineTypeStyle;
    // Catalog fields as stored. Bytes and characters differ for multi-byte sets: VARYING keeps 40
    // bytes for 10 characters.
    struct Stored {
        QString typeName;
        int bytes, characters, precision, subType, scale;
    };
    // The type as each read gives it: a function argument's read has no length in characters.
    const auto read = [](const Stored& s, P style) {
        TPxoCatalogType stored;
        // Names are looked up as stored, trailing blanks included, as "SHORT     " shows.
        stored.FieldType = FieldTypeOfTypeName(s.typeName);
        stored.Length = s.bytes;
        // An argument's read carries no character length, so its string types fall back to bytes:
        // VARCHAR(40) rather than VARCHAR(10).
        stored.CharacterLength = style == P::Parameter ? s.characters : 0;
        stored.Precision = s.precision;
        stored.SubType = s.subType;
        stored.Scale = s.scale;
        return DataTypeFromCatalog(stored);
    };
    // The two texts differ only for DOUBLE, whose argument text is DOUBLE PRECISION, and for
    // string types. Sub type 1 gives NUMERIC and 2 gives DECIMAL. The negated scale becomes the
    // digits after the point, so precision 9 with scale -2 gives NUMERIC(9,2). Sub type 0 with
    // scale 0 stays a plain integer type. A DOUBLE with scale -2 and no precision reads as
    // NUMERIC(15,2).
    const struct {
        Stored stored;  // type name, bytes, characters, precision, sub type, scale
        QString parameter;
        QString argument;
    } cases[] = {
        {{"LONG", 4, 0, 0, 0, 0}, "INTEGER", "INTEGER"},
        {{"SHORT     ", 2, 0, 0, 0, 0}, "SMALLINT", "SMALLINT"},  // names come padded
        {{"INT64", 8, 0, 0, 0, 0}, "BIGINT", "BIGINT"},
        {{"INT64", 8, 0, 15, 1, -2}, "NUMERIC(15,2)", "NUMERIC(15,2)"},
        {{"INT64", 8, 0, 10, 2, -3}, "DECIMAL(10,3)", "DECIMAL(10,3)"},
        {{"LONG", 4, 0, 9, 1, -2}, "NUMERIC(9,2)", "NUMERIC(9,2)"},
        {{"SHORT", 2, 0, 4, 2, -1}, "DECIMAL(4,1)", "DECIMAL(4,1)"},
        {{"LONG", 4, 0, 9, 0, 0}, "INTEGER", "INTEGER"},  // a computed integer's precision: no NUMERIC
        {{"DOUBLE", 8, 0, 0, 0, 0}, "DOUBLE", "DOUBLE PRECISION"},
        {{"DOUBLE", 8, 0, 0, 0, -2}, "NUMERIC(15,2)", "NUMERIC(15,2)"},  // a dialect-1 exact number
        {{"DOUBLE", 8, 0, 12, 2, -4}, "DECIMAL(12,4)", "DECIMAL(12,4)"},
        {{"VARYING", 40, 10, 0, 0, 0}, "VARCHAR(10)", "VARCHAR(40)"},  // characters, bytes
        {{"TEXT", 8, 2, 0, 0, 0}, "CHAR(2)", "CHAR(8)"},
        {{"CSTRING", 80, 80, 0, 0, 0}, "CSTRING(80)", "CSTRING(80)"},
        {{"INT128", 16, 0, 0, 0, 0}, "INT128", "INT128"},
        {{"INT128", 16, 0, 34, 1, -4}, "NUMERIC(34,4)", "NUMERIC(34,4)"},
        {{"TIME WITH TIMEZONE", 8, 0, 0, 0, 0}, "TIME WITH TIME ZONE", "TIME WITH TIME ZONE"},
        {{"TIMESTAMP WITH TIMEZONE", 12, 0, 0, 0, 0}, "TIMESTAMP WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"},
        {{"TIMESTAMP", 8, 0, 0, 0, 0}, "TIMESTAMP", "TIMESTAMP"},
        {{"FLOAT", 4, 0, 0, 0, 0}, "FLOAT", "FLOAT"},
        {{"BOOLEAN", 1, 0, 0, 0, 0}, "BOOLEAN", "BOOLEAN"},
        {{"BLOB", 8, 0, 0, 1, 0}, "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE TEXT"},
    };
    // Each case is read twice, once per style, and each read is printed in that same style.
    for (const auto& c : cases) {
        EXPECT_EQ(StoredTypeText(read(c.stored, P::Parameter), P::Parameter), c.parameter)
            << c.stored.typeName.toStdString();
        EXPECT_EQ(StoredTypeText(read(c.stored, P::Argument), P::Argument), c.argument)
            << c.stored.typeName.toStdString();
    }
}
