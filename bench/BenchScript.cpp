/*
 * Times a script of kInsertStatements inserts run through TPxoScript against the same script run
 * through isql with TimeIsql, on one fresh database. Each way writes to a table of its own. Every
 * round inserts into the same table again, so after kRounds rounds each table must hold kRounds ×
 * kInsertStatements rows, and that count is the check that both ways really ran.
 */
#include "BenchScript.h"

#include <QElapsedTimer>
#include <QFile>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "PxoDatabase.h"
#include "PxoScript.h"
#include "PxoTransaction.h"

namespace bench {

namespace {

// Only ExecuteScript falls inside the timer; attaching the connection and splitting the script
// happen before it starts.
double TimeRunner(Connection& c, const QString& script) {
    TPxoScript runner;
    runner.SetDatabase(&c.db);
    runner.SetTransaction(&c.tr);
    runner.SetScript(script.split('\n'));
    QElapsedTimer timer;
    timer.start();
    runner.ExecuteScript();
    return Milliseconds(timer);
}

}  // namespace

QString FreshScriptDatabase(const QString& fileName, const QStringList& tables) {
    const QString path = DataFolder() + "/" + fileName;
    QFile::remove(path);
    TPxoDatabase db;
    CreateDatabase(db, "localhost:" + path);
    TPxoTransaction tr;
    tr.SetDefaultDatabase(&db);
    for (const QString& table : tables)
        ExecuteImmediate(db, tr, "create table " + table + " (ID integer, NAME varchar(40), AMOUNT numeric(18,2))");
    // The tables are committed before the database is closed, so they exist when RunScript
    // connects again.
    tr.Commit();
    db.Close();
    return path;
}

QString InsertScript(const QString& table) {
    QString script;
    // Reserves about 80 characters per statement so the string does not keep regrowing over
    // 100,000 appends.
    script.reserve(kInsertStatements * 80);
    for (int i = 0; i < kInsertStatements; ++i)
        script += QString("insert into %1 values (%2, 'Nome %2', %2.25);\n").arg(table).arg(i);
    script += "commit;\n";
    return script;
}

void RunScript() {
    // Two tables keep the runner's rows and isql's rows apart, so each count checks one way.
    const QString name = "localhost:" + FreshScriptDatabase("script.fdb", {"R1", "R2"});
    Connection c(name);

    const QString runner = InsertScript("R1");
    const QString isql = InsertScript("R2");
    const TComparison ms =
        CompareInRounds([&] { return TimeRunner(c, runner); }, {[&] { return TimeIsql(name, isql); }});
    // With kRounds = 3 and 100,000 statements, each table must hold 300,000 rows.
    if (CountRows(c, "R1") != kRounds * kInsertStatements || CountRows(c, "R2") != kRounds * kInsertStatements ||
        ms.failed)
        qFatal("the script benchmark did not insert every row");
    c.db.Close();
    Print("script_runner_ms", ms.ours, 1);
    Print("script_isql_ms", ms.peers[0], 1);
    Print("script_ratio", ms.oursOverPeer[0], 2);
}

}  // namespace bench
