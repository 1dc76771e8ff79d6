// editors/objects/TypeTexts.h — type texts the object editors share: the type names a server adds to
// their type boxes, and how a procedure parameter's or an external function argument's stored type
// reads back as the text their grids show.
#pragma once
#include <QString>
#include <QStringList>

class TExtractRows;

// The names the type boxes of the domain, procedure and external function editors add to their own
// list on a newer server (serverVersion as major * 1000000 + minor * 1000 + release): BOOLEAN from
// version 3, the DECFLOAT, INT128 and time zone types from version 4.
QStringList VersionTypeNames(int serverVersion);

// A parameter's or argument's type as the catalog holds it: the name of its RDB$FIELD_TYPE code in
// RDB$TYPES ("LONG", "VARYING", "CSTRING", ...), lengths, precision, sub type and the scale as stored
// (zero or negative). A null reads 0.
struct TStoredRoutineType {
    QString typeName;
    int length = 0;           // bytes
    int characterLength = 0;  // characters
    int precision = 0;
    int subType = 0;
    int scale = 0;
};

// A procedure parameter shows a text type by its length in characters and a double as "DOUBLE"; an
// external function argument shows byte lengths, "DOUBLE PRECISION" and CSTRING(n).
enum class TRoutineTypeStyle { Parameter, Argument };

// The type of the current row of a procedure's parameter read or a function's argument read
// (ObjectCatalogStatements::ProcedureParameters, FunctionDetail); only a parameter has a length in
// characters.
TStoredRoutineType StoredRoutineType(TExtractRows& row, TRoutineTypeStyle style);

// "INTEGER", "VARCHAR(10)", "NUMERIC(15,2)" (an exact number by its sub type, kept in any integer
// type), "DECIMAL(10,3)"; a name the table does not know as it is read.
QString StoredTypeText(const TStoredRoutineType& stored, TRoutineTypeStyle style);
