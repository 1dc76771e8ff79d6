// tests/editors/objects/FixtureParameters.h — what the object editors' fixture database holds of the
// procedure P_TIPOS, as the procedure editor shows it.
#pragma once
#include <QList>
#include <QStringList>

// Its parameters as the editor's grid shows them: name, type text, scope; every stored type, in
// declaration order with the inputs first.
inline const QList<QStringList> kTiposParameters = {
    {"P_SMALL", "SMALLINT", "Entrada"},
    {"P_INT", "INTEGER", "Entrada"},
    {"P_BIG", "BIGINT", "Entrada"},
    {"P_FLOAT", "FLOAT", "Entrada"},
    {"P_DOUBLE", "DOUBLE", "Entrada"},
    {"P_NUM", "NUMERIC(15,2)", "Entrada"},
    {"P_DEC", "DECIMAL(10,3)", "Entrada"},
    {"P_NUM9", "NUMERIC(9,2)", "Entrada"},
    {"P_DATE", "DATE", "Entrada"},
    {"P_TIME", "TIME", "Entrada"},
    {"P_TS", "TIMESTAMP", "Entrada"},
    {"P_CHAR", "CHAR(2) CHARACTER SET WIN1252", "Entrada"},
    {"P_VARCHAR", "VARCHAR(10) CHARACTER SET UTF8", "Entrada"},
    {"P_BOOL", "BOOLEAN", "Entrada"},
    {"P_BLOB", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UTF8", "Entrada"},
    {"A_DOUBLE", "DOUBLE", "Saída"},
    {"A_NUM", "NUMERIC(15,2)", "Saída"},
    {"A_TEXTO", "VARCHAR(20) CHARACTER SET UTF8", "Saída"},
};
