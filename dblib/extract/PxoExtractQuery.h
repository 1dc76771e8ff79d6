// dblib/extract/PxoExtractQuery.h — the catalog rows the DDL writers read: a live query, the rows of one
// key in a query read whole beforehand, or a run of rows of a live query that share a key.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "FormatSettings.h"
#include "PxoDataType.h"
#include "PxoExtractTypes.h"
#include "PxoUtils.h"

class TPxoDatabase;
class TPxoTransaction;
class TPxoSQL;

// "WHERE" and the conditions joined by AND, one a line; "" without conditions.
QString WhereClause(const QStringList& Conditions);

// The standalone procedures by name; %1: a WHERE clause or nothing.
extern const char kProceduresQuery[];

// Rows read one at a time, columns by the names a SELECT * gives them (a repeated name gets
// "1" appended for its second occurrence). Client error 46 for a column the rows lack.
class TExtractRows {
public:
    virtual ~TExtractRows() = default;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual bool IsNull(const QString& column) = 0;
    virtual QString AsString(const QString& column) = 0;  // CHAR without trailing blanks; null gives ""
    virtual int AsInteger(const QString& column) = 0;     // null gives 0
    // A catalog name without its padding; a leading blank is part of it.
    QString Trimmed(const QString& column) { return CatalogName(AsString(column)); }
};

// The numbers a catalog row keeps a type by: RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$FIELD_LENGTH,
// RDB$CHARACTER_LENGTH, RDB$FIELD_PRECISION, RDB$FIELD_SCALE and, with segment, RDB$SEGMENT_LENGTH
// (an external function's argument row has none); a null reads 0.
TPxoCatalogType CatalogTypeOf(TExtractRows& row, bool segment = true);

// One catalog query, prepared once and run again with new parameters.
class TExtractQuery final : public TExtractRows {
public:
    TExtractQuery(TPxoDatabase& db, TPxoTransaction& tr, const QString& sql);
    ~TExtractQuery() override;

    void SetParam(const QString& name, const QVariant& value);  // a text or an integer
    void ExecQuery();
    void Close();
    bool Open() const;

    bool Eof() const override;
    void Next() override;
    bool IsNull(const QString& column) override;
    QString AsString(const QString& column) override;
    int AsInteger(const QString& column) override;

    int ColumnCount() const;
    QString ColumnName(int index) const;
    bool IsNull(int index) const;
    QString AsString(int index) const;

private:
    int Index(const QString& column);

    std::unique_ptr<TPxoSQL> FSQL;
    QHash<QString, int> FColumns;
};

// Every row of a query, read once and grouped by the trimmed values of key columns; the rows of
// one key must come together (the query orders by the key first).
class TCachedRows {
public:
    TCachedRows(TExtractQuery& query, const QStringList& keyColumns);

    // A cursor over the rows of one key (none when the key has no rows).
    std::unique_ptr<TExtractRows> Group(const QStringList& key) const;

private:
    class Cursor;
    QHash<QString, int> FColumns;
    std::vector<std::vector<std::optional<QString>>> FRows;
    QHash<QString, std::pair<int, int>> FGroups;  // key → first row, row after the last
};

// The rows of a live query from its current row on while the key column keeps the value Key.
class TGroupRows final : public TExtractRows {
public:
    TGroupRows(TExtractRows& rows, const QString& keyColumn, const QString& key)
        : FRows(rows), FKeyColumn(keyColumn), FKey(key) {}
    bool Eof() const override;
    void Next() override { FRows.Next(); }
    bool IsNull(const QString& column) override { return FRows.IsNull(column); }
    QString AsString(const QString& column) override { return FRows.AsString(column); }
    int AsInteger(const QString& column) override { return FRows.AsInteger(column); }

private:
    TExtractRows& FRows;
    QString FKeyColumn;
    QString FKey;
};
