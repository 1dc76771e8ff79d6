// foundation/datamodule/SelectStatements.h — the selects the program writes for a table or view the
// user picked, and the sorted form of a select for a grid's title click, shared by the SQL console
// and the view editor.
#pragma once
#include <QString>

namespace SelectStatements {

// "select * from " + the name, quoted only when it needs it, so an ordinary name reads as typed.
QString SelectAll(int dialect, const QString& name);
// "select " + the column list + CR LF + "from " + CR LF + " " + the name (quoted as above).
QString SelectList(int dialect, const QString& columnList, const QString& name);

// The query wrapped as "select * from (<statement>) order by <position> [desc]": the statement is
// never cut, so names holding "order", literals and comments stay whole, and its own order gives
// way to the outer one. A final ";" is dropped. "" for a text that cannot be wrapped: one that is
// no select (WITH or SELECT first), holds more than one statement, ends inside quotes or a comment,
// or locks its rows (FOR UPDATE, WITH LOCK), which a derived table refuses.
QString SortedSelect(const QString& statement, int position, bool descending);

}  // namespace SelectStatements
