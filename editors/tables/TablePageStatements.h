// editors/tables/TablePageStatements.h — the catalog selects of the table editor's property pages and
// the texts their rows become: a column's type text with its dimensions, and privileges folded per
// grantee. Names enter the selects as quoted literals and are compared as the catalog stores them.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "PxoDataType.h"

class TExtractRows;

namespace TablePageStatements {

// "plain": the forms for a server whose version is exactly 1000000, which show the catalog's flag
// numbers; any other server gets texts ('Sim'/'Não', 'Ativo'/'Inativo'). A trigger's type is the
// stored code, which the pages show by its rule.
QString Indices(const QString& table, bool plain);
QString IndexColumns(const QString& table, const QString& index, bool plain);
QString UniqueConstraints(const QString& table);
QString UniqueConstraintColumns(const QString& table, const QString& index);
QString CheckConstraints(const QString& table);
QString ForeignKeys(const QString& table);
QString ForeignKeyColumns(const QString& constraint);
QString Triggers(const QString& table, bool plain);
QString Columns(const QString& table);
QString ColumnDimensions(const QString& fieldSource);
QString CharacterSetName(int characterSetId);
QString CollationName(int characterSetId, int collationId);
QString Grants(const QString& table);

// "[3,4]", "[0:2,0:3]", "[3,0:4]": each dimension its upper bound when it starts at 1, else
// "lower:upper"; "" without dimensions.
QString DimensionText(const QList<QPair<int, int>>& bounds);

// What the catalog says of a column's type.
struct TColumnType {
    QString TypeName;  // rdb$type_name: "TEXT", "VARYING", "LONG", …
    int Precision = 0;
    int Scale = 0;  // as the catalog stores it: negative for decimals
    int SubType = 0;
    int SegmentLength = 0;
    int Length = 0;  // in characters for text
    QString Dimensions;
};
// "VARCHAR(20)", "NUMERIC(9,2)", "INTEGER[3,4]", "BLOB SUB_TYPE 1 SEGMENT SIZE 80", …: by default a
// blob's sub type and segment by their numbers, and only those not 0; in another spelling where asked.
QString TypeText(const TColumnType& type, const TPxoTypeSpelling& spelling = {",", true, false, false});

// One grantee's rights on the table, "Sim" or "Não" each.
struct TGrantRow {
    QString User, Select, Update, Delete, Insert, Reference;
    bool operator==(const TGrantRow&) const = default;
};
// The catalog's rows (grantee, privilege letter), ordered by grantee, folded into one row a
// grantee in their order; letters other than S, U, D, I and R are passed over.
QList<TGrantRow> FoldGrants(const QList<QPair<QString, QString>>& privileges);

// One row of Columns: the names trimmed, the sources as the server keeps them, a null number 0; the
// character set and collation numbers only when stored.
struct TStoredColumn {
    QString Name, FieldSource, DefaultSource, ComputedSource;
    bool NotNull = false;
    int Position = 0;
    std::optional<int> CharSetId, CollationId;
    TColumnType Type;  // its dimensions read apart (ColumnDimensions)
};
TStoredColumn ReadColumn(TExtractRows& row);
// One row of ColumnDimensions: a dimension's lower and upper bound.
QPair<int, int> ReadDimension(TExtractRows& row);
// One row of Grants: the grantee trimmed and the privilege letter.
QPair<QString, QString> ReadGrant(TExtractRows& row);

}  // namespace TablePageStatements
