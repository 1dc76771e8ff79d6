// foundation/datamodule/uFieldProperties.h — one column's properties from the catalog, the type a column is
// cast to when selected, array columns expanded into one item per element, and a table's select list.
// The routines read the open database of the data module given and its server version.
#pragma once
#include <QList>
#include <QString>

#include "PxoDataType.h"

class TfdmPxo;

struct TRegFieldProperties {
    QString FieldName;
    qint16 FieldLength = 0;   // TEXT and VARYING: the larger of bytes and characters; 0 otherwise
    qint16 FieldTypeInt = 0;  // the catalog's type code, + 1000 for a computed column
    QString FieldTypeStr;     // "VARYING", "INT64", "DOUBLE", ...
    qint16 FieldSubtype = 0;  // 1 NUMERIC, 2 DECIMAL for exact numbers
    qint16 FieldPrecision = 0;
    qint16 FieldScale = 0;  // decimals, as a positive number
    QString ComputedBy;
};

struct TRegArrayBounds {
    int Dimensions = -1;  // 1 or 2; -1 for a column that is no array or has more dimensions
    int Lower1 = 0;
    int Upper1 = 0;
    int Lower2 = 0;
    int Upper2 = 0;
};

// The type a column is cast to when it is selected, so older clients read it; "" for no cast.
// Floating columns are never cast: a cast would round them.
QString GetCastTypeName(const QString& ATypeName, qint16 APrecision, qint16 ASubtype, qint16 AScale);

// Cleared, then filled when the column exists.
void GetFieldProperties(TfdmPxo& dm, const QString& ATable, const QString& AField, TRegFieldProperties& AProperties);
void GetArrayBounds(TfdmPxo& dm, const QString& ATable, const QString& AField, TRegArrayBounds& ABounds);
// " C[1] as C_1,\r C[2] as C_2" (two dimensions: C[i,j] as C_i_j, the second index fastest);
// "" for a column that is no one- or two-dimensional array.
QString GetArrayFieldList(TfdmPxo& dm, const QString& ATable, const QString& AField);
// "cast(C[1] as T) as C_1,cast(C[2] as T) as C_2"
QString GetArrayFieldCastList(TfdmPxo& dm, const QString& ATable, const QString& AField, const QString& ACastType);
// The upper bounds of the (at most two) dimensions joined by ","; "" without dimensions.
QString GetDomainDimensions(TfdmPxo& dm, const QString& ADomain);
// Every dimension of the domain named exactly so, in order; none for a domain that is no array.
QList<TPxoArrayBound> DomainDimensions(TfdmPxo& dm, const QString& domain);
QString GetFieldDimensions(TfdmPxo& dm, const QString& AField, const QString& ATable);
// One column of a table as a select list reads it.
struct TSelectColumn {
    QString FieldName;
    qint16 FieldTypeInt = 0;   // + 1000 for a computed column
    QString CastType;          // "" when the column is read as it is
    QString ElementItems;      // an array column's element items; "" for any other column
    int KeyPosition = -1;      // its place in the primary key; -1 outside it
    int Dimensions = 0;        // of an array column; 0 for any other column
    TRegArrayBounds Bounds{};  // of a one- or two-dimensional array column
};
// The table's user ("usr") or system ("sys") columns in position order: cast or expanded into their
// elements where the routines above say so. Below server version 2000000 only array elements are cast.
QList<TSelectColumn> GetSelectColumns(TfdmPxo& dm, const QString& ATable, const QString& AFlag = "usr");
// The columns, each after a line break and a blank, separated by ",": an array column as its
// element items, a cast column as "cast(C as T) as C". "" without columns.
QString SelectFieldList(int dialect, const QList<TSelectColumn>& AColumns);
// SelectFieldList of the table's GetSelectColumns.
QString GetSelectFieldList(TfdmPxo& dm, const QString& ATable);

// The element items of an array column with the given bounds, cast to ACastType when it is not empty.
QString ArrayItems(int dialect, const QString& AField, const TRegArrayBounds& ABounds, const QString& ACastType);
