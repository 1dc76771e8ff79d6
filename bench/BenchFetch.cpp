#include "BenchFetch.h"

#include <QElapsedTimer>

#include "BenchDatabase.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"

namespace bench {

// Reads every row and every column through its typed accessor.
double TimeStatementFetch(const QString& databaseName, int expectedRows) {
    Connection c(databaseName);
    TPxoSQL sql;
    sql.SetDatabase(&c.db);
    sql.SetTransaction(&c.tr);
    sql.SetSQL("select * from T");

    QElapsedTimer timer;
    timer.start();
    sql.ExecQuery();
    qint64 checksum = 0;
    int rows = 0;
    TPxoXSQLVAR& id = sql.Fields(0);
    TPxoXSQLVAR& name = sql.Fields(1);
    TPxoXSQLVAR& amount = sql.Fields(2);
    TPxoXSQLVAR& created = sql.Fields(3);
    TPxoXSQLVAR& note = sql.Fields(4);
    while (!sql.Eof()) {
        checksum += id.AsInteger();
        checksum += name.AsString().size();
        checksum += amount.AsCurrency().Raw;
        checksum += created.AsDateTime().Ticks();
        checksum += note.AsString().size();
        ++rows;
        sql.Next();
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    sql.Close();
    c.tr.Commit();
    c.db.Close();
    if (rows != expectedRows || checksum == 0) qFatal("statement fetch read %d rows", rows);
    return ms;
}

double Best(int runs, const std::function<double()>& run) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double ms = run();
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    return best;
}

double RunFetch(int rows) {
    const QString path = EnsureRowsDatabase(rows);
    double loopbackStatement = 0;
    for (const auto& [label, name] : {std::pair<QString, QString>{"loopback", "localhost:" + path},
                                      std::pair<QString, QString>{"embedded", path}}) {
        const double isql = Best(3, [&] { return TimeIsql(name, "select * from T;\n"); });
        const double statement = Best(3, [&] { return TimeStatementFetch(name, rows); });
        Print("fetch_" + label + "_isql_rows_per_s", rows / (isql / 1000.0));
        Print("fetch_" + label + "_statement_rows_per_s", rows / (statement / 1000.0));
        Print("fetch_" + label + "_statement_ms", statement, 1);
        Print("fetch_" + label + "_ratio", isql / statement, 2);
        if (label == "loopback") loopbackStatement = statement;
    }
    return loopbackStatement;
}

}  // namespace bench
