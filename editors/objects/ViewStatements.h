// editors/objects/ViewStatements.h — the view editor's texts without a window: the select built from
// a picked table, the CREATE VIEW text, and what "Testar/Executar" runs and a title click sorts.
#pragma once
#include <QString>
#include <QStringList>

class TDataSet;

// A view as its detail read gives it (ObjectCatalogStatements::ViewDetail), as stored.
struct TViewDetail {
    QString name;
    QString owner;
};

namespace ViewStatements {

// The select the editor gets for a table dropped on it: "select " + the column list (as the data
// module's select list gives it) + CR LF + "from " + CR LF + " " + the table; "select * from " +
// the table when the list is empty. The table by the identifier rule. The caller passes only a
// table of its list: a name typed that is none of them gets a message, never "select * from ".
QString TableSelect(int dialect, const QString& table, const QString& columnList);

// "create view V as" + CR LF, then every line of the select followed by CR LF, then ";" alone on
// the last line. The name trimmed and written by the identifier rule.
QString CreateView(int dialect, const QString& name, const QStringList& selectLines);

// What "Testar/Executar" runs: while a view is being created, the select typed; else " select * from "
// + the view's trimmed name by the identifier rule, "" without a name (nothing runs).
QString TestSelect(int dialect, bool creating, const QString& typed, const QString& view);

// The same select sorted by a column of its result (from 1), wrapped whole as the console sorts
// its queries, so a column such as ORDER_ID or a literal holding "order" never cuts it; "" when
// there is nothing to run or the select cannot be wrapped.
QString SortedTestSelect(int dialect, bool creating, const QString& typed, const QString& view, int position,
                         bool descending);

// The current row of a dataset that ran ObjectCatalogStatements::ViewDetail.
TViewDetail ReadDetail(TDataSet& row);

}  // namespace ViewStatements
