// editors/tables/TableDataStatements.h — the table editor's statements: the five its data page's
// dataset is given, the literal writes with which the row-editing engine posts a row, and the drop
// of a table. Table and column names enter every text through the one identifier rule.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "DataSetTypes.h"
#include "uFieldProperties.h"

namespace TableDataStatements {

struct TDataSetStatements {
    QString Select, Insert, Modify, Delete, Refresh;
    QStringList Fields;  // the insertable columns: neither computed nor arrays, in position order
    QStringList Arrays;  // the array columns shown as their elements
};

// The grid's statements of a table's user columns. A table without key columns gets only its
// select: its rows are read-only, and nothing could address one of them alone. Parameters are
// named by position (:P1.. for the insertable columns, :K1.. for the key), so any column name
// fits; the dataset keeps these statements for its states, the engine writes the rows.
TDataSetStatements DataSetStatements(int dialect, const QString& table, const QList<TSelectColumn>& columns,
                                     const QStringList& keys);

// A value as an insert or update writes it (the library's literal writers), exact and whatever the
// format settings: numbers with
// all their digits and ".", doubles in their shortest form that reads back the same, dates and
// times to 1/10000 s, text quoted with its quotes doubled, OCTETS as bytes; "NULL" without a value.
// Client error 38 for a value no literal can carry (NaN, infinities, a date beyond the calendar).
QString Literal(const std::optional<TFieldValue>& value);

struct TColumnLiteral {
    QString Column;
    QString Literal;
};

// The condition that finds one row by its key: " where " + the first term, " and " + each further
// one, a term being a blank, the column, "=" and its literal; "" without key columns.
QString KeyCondition(int dialect, const QList<TColumnLiteral>& key);
// "insert into T(A,B ) values(1,'x' )", "insert into T default values" without values, then
// " returning K1,K2" for the columns whose stored values the writer reads back.
QString InsertRow(int dialect, const QString& table, const QList<TColumnLiteral>& values,
                  const QStringList& returning = {});
// " update T set A = 1" + the key condition. std::invalid_argument without one: an update never
// reaches every row of a table.
QString UpdateColumn(int dialect, const QString& table, const TColumnLiteral& value, const QString& keyCondition);
// " delete from T" + the key condition; std::invalid_argument without one.
QString DeleteRow(int dialect, const QString& table, const QString& keyCondition);

// The data page's select sorted by a title: select + " order by " + position + " " + "desc" or "".
// The select is the page's own (its full statement or a search on it), so it holds no order by.
QString OrderedSelect(const QString& select, int position, const QString& ascDesc);

// "drop table T".
QString DropTable(int dialect, const QString& table);

}  // namespace TableDataStatements
