// editors/objects/TypeTexts.h — what the object editors' type boxes share: the entry fields a
// procedure's or external function's type box enables, and how a procedure parameter's or an external
// function argument's stored type reads back as the text their grids show.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TDataSet;
class TExtractRows;

// The entry fields of a parameter or argument that its type box enables or disables on leaving it.
enum class TRoutineField { Size, Scale, CharSet, Scope };

struct TRoutineTypeFields {
    QList<TRoutineField> enabled;
    QList<TRoutineField> disabled;   // the fields of neither list keep their state
    TRoutineField focus;             // takes the focus when it is enabled
    std::optional<QString> charSet;  // the character set box's new text, when it gets one
};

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
// The same read from the current row of a dataset that ran one of those reads (an editor's detail).
TStoredRoutineType StoredRoutineType(TDataSet& row, TRoutineTypeStyle style);

// "INTEGER", "VARCHAR(10)", "NUMERIC(15,2)" (an exact number by its sub type, kept in any integer
// type), "DECIMAL(10,3)"; a name the table does not know as it is read.
QString StoredTypeText(const TStoredRoutineType& stored, TRoutineTypeStyle style);
