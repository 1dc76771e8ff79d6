// bench/BenchScript.h — a script of many INSERT statements: the script runner against isql-fb -i.
#pragma once
#include <QString>
#include <QStringList>

namespace bench {

constexpr int kInsertStatements = 100000;

// kInsertStatements lines "insert into <table> values (i, 'Nome i', i.25);", then "commit;", for a
// table (ID integer, NAME varchar(40), AMOUNT numeric(18,2)).
QString InsertScript(const QString& table);
// A new database file of that name in the data folder (an old one removed), made through the
// loopback server with an empty table of InsertScript's kind for each name; returns its file path.
QString FreshScriptDatabase(const QString& fileName, const QStringList& tables);

// Runs a script of 100,000 INSERT statements and a COMMIT through the script runner and through
// isql-fb -i on one fresh database over loopback, each into a table of its own, and prints
// script_runner_ms, script_isql_ms and script_ratio (runner / isql).
void RunScript();

}  // namespace bench
