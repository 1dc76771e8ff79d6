// main/console/ConsoleStatements.h — the statements the SQL console writes itself: the select of a
// picked table or view, the sorted form of the query for a title click, and the commit and rollback
// lines of its scripts.
#pragma once
#include <QString>

namespace ConsoleStatements {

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

// The script's own commit and rollback, and the line the "Commit" box appends to a script.
QString CommitWork();
QString RollbackWork();
QString CommitLine();

}  // namespace ConsoleStatements
