/*
 * Builds the SQL text for the table's data page. DataSetStatements produces the parameterized
 * select, insert, update, delete and refresh that a dataset keeps. Literal, KeyCondition,
 * InsertRow, UpdateColumn and DeleteRow spell out a single row's write as literal text, and
 * KeyCondition's result is the condition that UpdateColumn and DeleteRow require. Every table and
 * column name passes through QuoteIdentifierIfNeeded with the given dialect.
 */
#include "TableDataStatements.h"

#include <stdexcept>

#include "Pxo.h"
#include "PxoSQLLiterals.h"
#include "PxoUtils.h"
#include "PxoWire.h"

namespace TableDataStatements {

namespace {

// Parameters get plain names of their own: a column's name, whatever it holds, never enters a
// parameter's.
QString Param(const QString& prefix, int position) {
    // For example, Param("K", 2) gives ":K2".
    return ":" + prefix + QString::number(position);
}

ISC_TIMESTAMP ServerStamp(const TDateTime& value) {
    // The stamp starts zeroed, and a value that DateTimeToServer rejects raises client error 38
    // instead of being returned.
    ISC_TIMESTAMP stamp{};
    if (!DateTimeToServer(value, stamp.timestamp_date, stamp.timestamp_time)) RaiseClientError(38);
    return stamp;
}

}  // namespace

TDataSetStatements DataSetStatements(int dialect, const QString& table, const QList<TSelectColumn>& columns,
                                     const QStringList& keys) {
    TDataSetStatements s;
    const QString T = QuoteIdentifierIfNeeded(dialect, table);
    QStringList modify, insertColumns, insertValues;
    for (const TSelectColumn& c : columns) {
        const bool computed = c.FieldTypeInt >= 1000;
        const QString F = QuoteIdentifierIfNeeded(dialect, c.FieldName);
        // A column with element items is listed in Arrays and skipped before the computed test, so
        // it never gets a parameter.
        if (!c.ElementItems.isEmpty()) {
            s.Arrays << c.FieldName;
            continue;
        }
        // An array of more dimensions is shown whole, and no literal could write it.
        if (computed || c.Dimensions > 0) continue;
        // The number is the count of writable columns so far plus one, so skipped columns leave no
        // gap: ID, a computed TOTAL and NOME get :P1 and :P2.
        const QString value = Param("P", static_cast<int>(s.Fields.size()) + 1);
        modify << F + " = " + value;
        s.Fields << c.FieldName;
        insertColumns << F;
        insertValues << value;
    }
    // The select is built from the whole column list, including columns skipped above.
    s.Select = "select" + SelectFieldList(dialect, columns) + " from " + T;
    // Without keys, Insert, Modify, Delete and Refresh stay empty strings.
    if (keys.isEmpty()) return s;

    QStringList terms;
    // Key parameters are numbered by the terms already made: keys ID and SEQ give " where ID = :K1
    // and SEQ = :K2".
    for (const QString& k : keys) terms << QuoteIdentifierIfNeeded(dialect, k) + " = " + Param("K", terms.size() + 1);
    const QString condition = " where " + terms.join(" and ");
    s.Refresh = s.Select + condition;
    s.Delete = "delete from " + T + condition;
    // Update and insert stay empty when no column is writable, even when the table has a key.
    if (!modify.isEmpty()) s.Modify = "update " + T + " set " + modify.join(",") + condition;
    if (!insertColumns.isEmpty())
        s.Insert = "insert into " + T + " (" + insertColumns.join(",") + ") values (" + insertValues.join(",") + ")";
    return s;
}

QString Literal(const std::optional<TFieldValue>& value) {
    // A missing value becomes NULL before any kind is looked at.
    if (!value) return "NULL";
    switch (value->Kind) {
        case TFieldValue::vkNumber:
            return ExactNumberLiteral(value->Number.Mantissa, -value->Number.Scale);
        case TFieldValue::vkFloat:
            return DoubleLiteral(value->Float);
        case TFieldValue::vkText:
            return QuotedLiteral(value->Text);
        case TFieldValue::vkBytes:
            return OctetsLiteral(value->Bytes);
        case TFieldValue::vkDate:
            // A date or a time writes only its half of the server stamp, while a date-time writes
            // both halves.
            return DateLiteral(ServerStamp(value->DateTime).timestamp_date);
        case TFieldValue::vkTime:
            return TimeLiteral(ServerStamp(value->DateTime).timestamp_time);
        case TFieldValue::vkDateTime:
            return TimestampLiteral(ServerStamp(value->DateTime));
        case TFieldValue::vkBoolean:
            // Booleans are written as the quoted words True and False.
            return QuotedLiteral(value->Boolean ? "True" : "False");
    }
    // Reached only for a kind the switch does not list, and it raises the same client error 38.
    RaiseClientError(38);
}

QString KeyCondition(int dialect, const QList<TColumnLiteral>& key) {
    QString condition;
    // Each term begins with a blank: key ID=1, SEQ=2 gives " where  ID=1 and  SEQ=2", with two
    // spaces after "where" and after "and".
    for (const TColumnLiteral& k : key)
        condition += (condition.isEmpty() ? " where " : " and ") + (" " + QuoteIdentifierIfNeeded(dialect, k.Column)) +
                     "=" + k.Literal;
    return condition;
}

QString InsertRow(int dialect, const QString& table, const QList<TColumnLiteral>& values,
                  const QStringList& returning) {
    QString columns, literals;
    for (const TColumnLiteral& v : values) {
        columns += QuoteIdentifierIfNeeded(dialect, v.Column) + ",";
        literals += v.Literal + ",";
    }
    // The last separator of each list becomes a blank.
    columns.chop(1);
    literals.chop(1);
    QString insert = "insert into " + QuoteIdentifierIfNeeded(dialect, table);
    // Every column left to the server: its defaults, triggers and identities fill the row.
    insert += values.isEmpty() ? QString(" default values") : "(" + columns + " ) values(" + literals + " )";
    QStringList back;
    // Returning columns are quoted like the others: value A=1 returning ID gives "insert into T(A
    // ) values(1 ) returning ID".
    for (const QString& column : returning) back << QuoteIdentifierIfNeeded(dialect, column);
    if (!back.isEmpty()) insert += " returning " + back.join(",");
    return insert;
}

QString UpdateColumn(int dialect, const QString& table, const TColumnLiteral& value, const QString& keyCondition) {
    // The check comes before any text is built, so an empty condition never yields a statement.
    if (keyCondition.isEmpty()) throw std::invalid_argument("an update without a key condition");
    return " update " + QuoteIdentifierIfNeeded(dialect, table) + " set " +
           QuoteIdentifierIfNeeded(dialect, value.Column) + " = " + value.Literal + keyCondition;
}

QString DeleteRow(int dialect, const QString& table, const QString& keyCondition) {
    if (keyCondition.isEmpty()) throw std::invalid_argument("a delete without a key condition");
    return " delete from " + QuoteIdentifierIfNeeded(dialect, table) + keyCondition;
}

QString OrderedSelect(const QString& select, int position, const QString& ascDesc) {
    // position is the column's 1-based place in the select list: 2 and "desc" append " order by 2
    // desc".
    return select + " order by " + QString::number(position) + " " + ascDesc;
}

QString DropTable(int dialect, const QString& table) {
    return "drop table " + QuoteIdentifierIfNeeded(dialect, table);
}

}  // namespace TableDataStatements
