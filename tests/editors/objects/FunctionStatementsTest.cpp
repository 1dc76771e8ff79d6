// The external function editor's texts: the argument rows ">>" adds and the declaration.
#include <gtest/gtest.h>

#include "FunctionStatements.h"
#include "PxoCatalogCodes.h"
#include "QtPrinters.h"

namespace S = FunctionStatements;

// ArgumentRow turns one entry of the editor's fields into a grid row, plus whether FREE_IT now
// applies. The type gets a leading blank and the scope is spelled as the grid shows it. In these
// cases FREE_IT is set only for a text type returned with the box checked.
TEST(FunctionStatements, ArgumentRows) {
    // Scopes match in any letter case and the type is trimmed: " NUMERIC " with 15 and 2 gives "
    // NUMERIC(15, 2)".
    const struct {
        TFunctionArgumentEntry entry;
        QString type;
        QString scope;
        bool freeIt;
    } cases[] = {
        {{"INTEGER", "15", "0", "ENTRADA", "WIN1252", true}, " INTEGER", "Entrada", false},
        {{"CSTRING", "80", "0", "ENTRADA", "", true}, " CSTRING(80) CHARACTER SET WIN1252", "Entrada", false},
        {{"CSTRING", "80", "0", "SAÍDA", "WIN1252", true}, " CSTRING(80) CHARACTER SET WIN1252", "Saída", true},
        {{"VARCHAR", "20", "0", "Saída", "UTF8", false}, " VARCHAR(20) CHARACTER SET UTF8", "Saída", false},
        {{"INTEGER", "15", "0", "SAÍDA", "", true}, " INTEGER", "Saída", false},  // FREE_IT only for text
        {{" NUMERIC ", "15", "2", "entrada", "", false}, " NUMERIC(15, 2)", "Entrada", false},
        {{"DOUBLE PRECISION", "15", "0", "SAÍDA", "", false}, " DOUBLE PRECISION", "Saída", false},
    };
    for (const auto& c : cases) {
        // WIN1252 is the set used when the entry names none: the second case leaves the entry's
        // set empty and still gets CHARACTER SET WIN1252.
        const TFunctionArgumentRow added = S::ArgumentRow(c.entry, "WIN1252");
        EXPECT_EQ(added.row.type, c.type) << c.type.toStdString();
        EXPECT_EQ(added.row.scope, c.scope) << c.type.toStdString();
        EXPECT_EQ(added.freeIt, c.freeIt) << c.type.toStdString();
    }
}

// The FREE_IT box follows the scope and the type.
TEST(FunctionStatements, FreeItFollowsScopeAndType) {
    // An input scope expects false for any type, and an output of CHAR or CSTRING expects true
    // even with blanks around the type. An output of another type, or a blank scope, expects no
    // value.
    const struct {
        QString scope;
        QString type;
        std::optional<bool> checked;
    } freeIt[] = {
        {"ENTRADA", "CSTRING", false}, {"entrada", "INTEGER", false},      {"SAÍDA", "CSTRING", true},
        {"SAÍDA", " CHAR ", true},     {"SAÍDA", "INTEGER", std::nullopt}, {" ", "CSTRING", std::nullopt},
    };
    for (const auto& c : freeIt)
        EXPECT_EQ(S::FreeItChecked(c.scope, c.type), c.checked) << (c.scope + "/" + c.type).toStdString();
}

// The function as declared: the arguments in position order with the words of their mechanisms, then
// the value returned with its own, or the argument returned by parameter.
TEST(FunctionStatements, DetailRows) {
    namespace M = RdbMechanism;
    // Catalog descriptions of the argument types; the bigint built with the values 1, 15 and -2 is
    // expected back as NUMERIC(15,2) in the third case.
    const TPxoDataType integer = DataTypeFromCatalog({RdbFieldType::Integer, 0, 4, 0, 0, 0, 0});
    const TPxoDataType text = DataTypeFromCatalog({RdbFieldType::CString, 0, 80, 0, 0, 0, 0});
    const TPxoDataType number = DataTypeFromCatalog({RdbFieldType::Bigint, 1, 8, 0, 15, -2, 0});
    const TPxoDataType blob = DataTypeFromCatalog({RdbFieldType::Blob, 0, 8, 0, 0, 0, 0});
    const QString out = QString::fromUtf8("Saída");
    // Each argument is its position, type and mechanism. A negated mechanism adds FREE_IT, as
    // -Reference on the returned text and -Descriptor on the returned integer show, while
    // Reference adds no words.
    const struct {
        const char* what;
        QList<TStoredArgument> arguments;
        // 0 makes the argument at position 0 the returned value, listed last with "Saída". In the
        // third case 2 keeps that argument among the inputs and adds a PARAMETER 2 row.
        int returnArgument;
        QList<QStringList> rows;
    } cases[] = {
        {"return value first",
         {{0, text, -M::Reference}, {1, integer, M::Reference}, {2, text, M::Descriptor}},
         0,
         {{"INTEGER", "Entrada"}, {"CSTRING(80) BY DESCRIPTOR", "Entrada"}, {"CSTRING(80) FREE_IT", out}}},
        {"every word of an argument",
         {{0, integer, M::Value},
          {1, integer, M::ReferenceWithNull},
          {2, integer, M::ScalarArray},
          {3, blob, M::BlobDescriptor},
          {4, blob, M::Descriptor}},
         0,
         {{"INTEGER NULL", "Entrada"},
          {"INTEGER BY SCALAR_ARRAY", "Entrada"},
          {"BLOB", "Entrada"},
          {"BLOB BY DESCRIPTOR", "Entrada"},
          {"INTEGER BY VALUE", out}}},
        {"arguments out of order, return by parameter",
         {{2, number, M::Reference}, {1, integer, M::Reference}, {3, text, M::Reference}},
         2,
         {{"INTEGER", "Entrada"}, {"NUMERIC(15,2)", "Entrada"}, {"CSTRING(80)", "Entrada"}, {"PARAMETER 2", out}}},
        {"a blob the server frees, returned",
         {{1, integer, M::Reference}, {2, blob, -M::BlobDescriptor}},
         2,
         {{"INTEGER", "Entrada"}, {"BLOB FREE_IT", out}}},
        {"returned by descriptor, freed", {{0, integer, -M::Descriptor}}, 0, {{"INTEGER BY DESCRIPTOR FREE_IT", out}}},
        {"nothing", {}, 0, {}},
    };
    // Rows are compared by type and scope only. The third case expects them in position order
    // though the arguments are given as 2, 1, 3, and an empty list gives no rows.
    for (const auto& c : cases) {
        QList<QStringList> rows;
        for (const TFunctionArgument& row : S::DetailRows(c.arguments, c.returnArgument))
            rows << QStringList{row.type, row.scope};
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

// Declare writes the name line, the typed input rows joined by commas, a RETURNS line for an
// output row, then ENTRY_POINT and MODULE_NAME. Rows with an empty type are dropped, so in these
// cases FREE_IT appears only beside a return.
TEST(FunctionStatements, Declaration) {
    const QList<TFunctionArgument> full = {{" INTEGER", "Entrada"},
                                           {" CSTRING(80) CHARACTER SET WIN1252", "Entrada"},
                                           {" CSTRING(80) CHARACTER SET WIN1252", "Saída"}};
    // The texts are matched exactly: each row's leading blank plus the separator gives the double
    // blanks. An argument line without a return runs straight into ENTRY_POINT, and a return
    // without arguments leaves an empty line.
    const struct {
        const char* what;
        QString name;
        QList<TFunctionArgument> rows;
        bool freeIt;
        QString entryPoint;
        QString module;
        QString expected;
    } cases[] = {
        {"arguments and a FREE_IT return", "F", full, true, "fn", "lib",
         "DECLARE EXTERNAL FUNCTION F\r\n INTEGER,  CSTRING(80) CHARACTER SET WIN1252  \r\n"
         "RETURNS  CSTRING(80) CHARACTER SET WIN1252   FREE_IT\r\nENTRY_POINT 'fn' MODULE_NAME 'lib';"},
        {"a return without FREE_IT",
         "F",
         {{" INTEGER", "Saída"}},
         false,
         "fn",
         "lib",
         "DECLARE EXTERNAL FUNCTION F\r\n\r\nRETURNS  INTEGER  \r\nENTRY_POINT 'fn' MODULE_NAME 'lib';"},
        {"no rows",
         "F    ",
         {},
         true,
         "fn",
         "lib",
         "DECLARE EXTERNAL FUNCTION F\r\nENTRY_POINT 'fn' MODULE_NAME 'lib';"},
        {"arguments only",
         "F",
         {{" INTEGER", "Entrada"}},
         false,
         "fn",
         "lib",
         "DECLARE EXTERNAL FUNCTION F\r\n INTEGER  ENTRY_POINT 'fn' MODULE_NAME 'lib';"},
        {"rows without a type",
         "F",
         {{"", "Entrada"}, {"", "Saída"}},
         true,
         "fn",
         "lib",
         "DECLARE EXTERNAL FUNCTION F\r\nENTRY_POINT 'fn' MODULE_NAME 'lib';"},
        {"quotes doubled",
         "F",
         {},
         false,
         "a'b",
         "it's/lib",
         "DECLARE EXTERNAL FUNCTION F\r\nENTRY_POINT 'a''b' MODULE_NAME 'it''s/lib';"},
        {"a name that needs quotes",
         "Minha Func",
         {},
         false,
         "fn",
         "lib",
         "DECLARE EXTERNAL FUNCTION \"Minha Func\"\r\nENTRY_POINT 'fn' MODULE_NAME 'lib';"},
    };
    // The name "F    " is trimmed, a name like Minha Func is written between double quotes, and
    // single quotes in the entry point and module are doubled.
    for (const auto& c : cases)
        EXPECT_EQ(S::Declare(3, c.name, c.rows, c.freeIt, c.entryPoint, c.module), c.expected) << c.what;
}
