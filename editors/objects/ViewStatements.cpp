/*
 * Builds the view editor's statements from plain values, each identifier written by the given
 * dialect's rule. SortedTestSelect reuses TestSelect and hands its result to
 * SelectStatements::SortedSelect, so the test and its sorted form always run the same select.
 */
#include "ViewStatements.h"

#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoUtils.h"
#include "SelectStatements.h"

namespace ViewStatements {

QString TableSelect(int dialect, const QString& table, const QString& columnList) {
    // An empty column list picks SelectAll; any other list is passed through as given.
    return columnList.isEmpty() ? SelectStatements::SelectAll(dialect, table)
                                : SelectStatements::SelectList(dialect, columnList, table);
}

QString CreateView(int dialect, const QString& name, const QStringList& selectLines) {
    QString text = "create view " + QuoteIdentifierIfNeeded(dialect, name) + " as\r\n";
    for (const QString& line : selectLines) text += line + "\r\n";
    // Each line, the last included, ends with CR LF, so ";" stands alone; with no lines the text
    // is the header and ";".
    return text + ";";
}

QString TestSelect(int dialect, bool creating, const QString& typed, const QString& view) {
    // While creating, the typed text goes back as is, untrimmed and possibly empty.
    if (creating) return typed;
    const QString name = CatalogName(view);
    return name.isEmpty() ? QString() : " " + SelectStatements::SelectAll(dialect, name);
}

QString SortedTestSelect(int dialect, bool creating, const QString& typed, const QString& view, int position,
                         bool descending) {
    const QString select = TestSelect(dialect, creating, typed, view);
    // Trimmed only for the emptiness test: a blank typed select gives "", and the select passed on
    // keeps its blanks.
    return TrimBlanks(select).isEmpty() ? QString() : SelectStatements::SortedSelect(select, position, descending);
}

TViewDetail ReadDetail(TDataSet& row) {
    // The owner is read as stored, with no trimming.
    return {row.FieldByName("RDB$RELATION_NAME")->AsString(), row.FieldByName("RDB$OWNER_NAME")->AsString()};
}

}  // namespace ViewStatements
