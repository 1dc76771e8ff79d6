// editors/objects/TypeTexts.h — a procedure parameter's or an external function argument's stored
// type, read from the editors' catalog reads as the one data type value, and the text their grids
// show it with.
#pragma once
#include "PxoDataType.h"

class TDataSet;
class TExtractRows;

// A procedure parameter shows a text type by its length in characters and a double as "DOUBLE"; an
// external function argument shows byte lengths, "DOUBLE PRECISION" and CSTRING(n).
enum class TRoutineTypeStyle { Parameter, Argument };

// The type of the current row of a procedure's parameter read or a function's argument read
// (ObjectCatalogStatements::ProcedureParameters, FunctionDetail), read as the extractor reads a
// catalog row (CatalogTypeOf); an argument's text length in bytes.
TPxoDataType StoredRoutineType(TExtractRows& row, TRoutineTypeStyle style);
// The same read from the current row of a dataset that ran one of those reads (an editor's detail).
TPxoDataType StoredRoutineType(TDataSet& row, TRoutineTypeStyle style);

// "INTEGER", "VARCHAR(10)", "NUMERIC(15,2)", "DECIMAL(10,3)", "BLOB SUB_TYPE TEXT"; a double as the
// style shows it.
QString StoredTypeText(const TPxoDataType& type, TRoutineTypeStyle style);

// The type a procedure's parameter or a function's argument is added to its grid with, from the type
// boxes as typed (type, length or precision, scale, character set): a character type without a
// character set takes defaultCharSet.
TPxoDataType EnteredRoutineType(const QString& type, const QString& size, const QString& scale, const QString& charSet,
                                const QString& defaultCharSet);
// Its text in the new row: "NUMERIC(15, 2)", "VARCHAR(10) CHARACTER SET UTF8".
QString EnteredTypeText(const TPxoDataType& type);
