// editors/objects/FunctionStatements.h — the external function editor's texts without a window: its
// type list, the argument row the ">>" button adds, and the DECLARE EXTERNAL FUNCTION text.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "PxoCatalogCodes.h"
#include "TypeTexts.h"

// A row of the argument grid.
struct TFunctionArgument {
    QString type;   // " INTEGER", " CSTRING(80) CHARACTER SET WIN1252", " NUMERIC(15, 2)": a leading blank
    QString scope;  // "Entrada" for an argument, "Saída" for the return value
};

// The entry fields as typed.
struct TFunctionArgumentEntry {
    QString type;  // as the type box reads: "CSTRING", "INTEGER", ...
    QString size;  // length, or precision for NUMERIC and DECIMAL
    QString scale;
    QString scope;  // "ENTRADA" or "SAÍDA", in any letter case
    QString charSet;
    bool freeIt = false;
};

// What ">>" adds: the row, and whether it is a character-type return value marked FREE_IT (after
// which the editor adds nothing more until that row is removed).
struct TFunctionArgumentRow {
    TFunctionArgument row;
    bool freeIt = false;
};

// One argument of a function's detail read (ObjectCatalogStatements::FunctionDetail).
struct TStoredArgument {
    int position = 0;
    TPxoDataType type;
    int mechanism = 0;  // RDB$MECHANISM
};

// A function as its detail read gives it (ObjectCatalogStatements::FunctionDetail): the name, entry
// point and module as stored (the catalog pads them), and every row's argument.
struct TFunctionDetail {
    QString name;
    QString entryPoint;
    QString moduleName;
    QList<TStoredArgument> arguments;  // in position order, the return value's among them
    int returnArgument = 0;
};

namespace FunctionStatements {

inline const QString kArgument = QStringLiteral("Entrada");
inline const QString kReturn = QStringLiteral("Saída");

// The FREE_IT box on leaving the scope box (it is read-only from then on): unchecked for an
// argument ("ENTRADA"), checked for a return value of a character type; nothing for an empty scope
// or a return value of another type (the box keeps its state).
std::optional<bool> FreeItChecked(const QString& scope, const QString& type);

// The row ">>" adds once the type boxes passed their check: " " + the type in the one type text, a
// CHAR, VARCHAR or CSTRING with its length and character set (defaultCharSet when the box is empty),
// NUMERIC and DECIMAL with precision and scale ("NUMERIC(15, 2)"). The scope is "Entrada" for
// "ENTRADA" in any letter case, else "Saída".
TFunctionArgumentRow ArgumentRow(const TFunctionArgumentEntry& entry, const QString& defaultCharSet);

// The grid after a detail read, as the function was declared: the arguments in position order, each
// as its type text (byte lengths) and its mechanism (" NULL", " BY DESCRIPTOR", ...) with "Entrada",
// then the return value's row with "Saída": its type and mechanism (" BY VALUE", " FREE_IT", ...),
// or "PARAMETER n" for an argument returned.
QList<TFunctionArgument> DetailRows(QList<TStoredArgument> arguments, int returnArgument);

// The rows of a dataset that ran ObjectCatalogStatements::FunctionDetail, read from its current row
// to its end; a null number reads 0.
TFunctionDetail ReadDetail(TDataSet& rows);

// The declaration, lines joined by CR LF:
//   DECLARE EXTERNAL FUNCTION F
//    INTEGER,  CSTRING(80) CHARACTER SET WIN1252  <- the arguments, the last ", " left as two blanks
//   RETURNS  CSTRING(80) CHARACTER SET WIN1252   FREE_IT
//   ENTRY_POINT 'fn' MODULE_NAME 'lib';
// A row whose scope is exactly "Entrada" is an argument, any other row with a type the return value;
// rows without a type are left out. Without a return value the arguments run straight into
// ENTRY_POINT; without rows the name line is followed by ENTRY_POINT. The name is trimmed and written
// by the identifier rule; the entry point and the module are literals with their quotes doubled.
QString Declare(int dialect, const QString& name, const QList<TFunctionArgument>& rows, bool freeIt,
                const QString& entryPoint, const QString& moduleName);

}  // namespace FunctionStatements
