// dblib/extract/PxoExtractData.h — the rows of a table as INSERT statements, with literals that read
// the same whatever the program's format settings are.
#pragma once
#include <QSet>
#include <QString>

class TPxoExtractContext;

// One INSERT per row of the table, leaving out blobs, arrays and the Computed columns; booleans
// are written TRUE and FALSE. Client error 38 at the first value of a type without a literal form
// (the rows before it stay).
void WriteTableRows(TPxoExtractContext& C, const QString& TableName, const QSet<QString>& Computed);
