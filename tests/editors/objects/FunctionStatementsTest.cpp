// The external function editor's texts: the argument rows ">>" adds and the declaration.
#include <gtest/gtest.h>

#include "FunctionStatements.h"
#include "PxoCatalogCodes.h"
#include "QtPrinters.h"

namespace S = FunctionStatements;

TEST(FunctionStatements, ArgumentRows) {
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
        const TFunctionArgumentRow added = S::ArgumentRow(c.entry, "WIN1252");
        EXPECT_EQ(added.row.type, c.type) << c.type.toStdString();
        EXPECT_EQ(added.row.scope, c.scope) << c.type.toStdString();
        EXPECT_EQ(added.freeIt, c.freeIt) << c.type.toStdString();
    }
}

// The FREE_IT box follows the scope and the type.
TEST(FunctionStatements, FreeItFollowsScopeAndType) {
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

// The return value comes last whatever its position; the rows before it in position order.
TEST(FunctionStatements, DetailRows) {
    const TPxoDataType integer = DataTypeFromCatalog({RdbFieldType::Integer, 0, 4, 0, 0, 0, 0});
    const TPxoDataType text = DataTypeFromCatalog({RdbFieldType::CString, 0, 80, 0, 0, 0, 0});
    const TPxoDataType number = DataTypeFromCatalog({RdbFieldType::Bigint, 1, 8, 0, 15, -2, 0});
    const struct {
        const char* what;
        QList<TStoredArgument> arguments;
        int returnArgument;
        QList<QStringList> rows;
    } cases[] = {
        {"return value first",
         {{0, text}, {1, integer}, {2, text}},
         0,
         {{"INTEGER", "Entrada"}, {"CSTRING(80)", "Entrada"}, {"CSTRING(80)", "Saída"}}},
        {"arguments out of order, return by parameter",
         {{2, number}, {1, integer}, {3, text}},
         2,
         {{"INTEGER", "Entrada"}, {"CSTRING(80)", "Entrada"}, {"NUMERIC(15,2)", "Saída"}}},
        {"no return row", {{1, integer}}, 0, {{"INTEGER", "Entrada"}}},
        {"nothing", {}, 0, {}},
    };
    for (const auto& c : cases) {
        QList<QStringList> rows;
        for (const TFunctionArgument& row : S::DetailRows(c.arguments, c.returnArgument))
            rows << QStringList{row.type, row.scope};
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(FunctionStatements, Declaration) {
    const QList<TFunctionArgument> full = {{" INTEGER", "Entrada"},
                                           {" CSTRING(80) CHARACTER SET WIN1252", "Entrada"},
                                           {" CSTRING(80) CHARACTER SET WIN1252", "Saída"}};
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
    for (const auto& c : cases)
        EXPECT_EQ(S::Declare(3, c.name, c.rows, c.freeIt, c.entryPoint, c.module), c.expected) << c.what;
}
