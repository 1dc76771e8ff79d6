/*
 * Times reading every row of table T in three ways: the statement component with its typed
 * accessors, isql-fb through TimeIsql, and a bare isc_dsql_fetch loop into buffers set up once.
 * RunFetch compares the three through CompareInRounds, first over the loopback server and then on
 * the embedded path, and prints rates and ratios for each. Both timed readers open their own
 * connection and stop the timer before freeing, committing and detaching. They stop the program
 * when the row count differs from the expected one.
 */
#include "BenchFetch.h"

#include <QElapsedTimer>
#include <vector>

#include "BenchDatabase.h"
#include "BenchRounds.h"
#include "Pxo.h"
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
    // Adding every accessor's result into checksum makes each conversion happen; a sum of zero is
    // treated as a failed read.
    qint64 checksum = 0;
    int rows = 0;
    // Binds the columns by position once, before the loop: 0 is read as an integer, 1 and 4 as
    // strings, 2 as currency and 3 as a timestamp.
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
    const double ms = Milliseconds(timer);
    sql.Close();
    c.tr.Commit();
    c.db.Close();
    if (rows != expectedRows || checksum == 0) qFatal("statement fetch read %d rows", rows);
    return ms;
}

// The raw client's limit: prepare, execute and isc_dsql_fetch every row of T into buffers laid
// out once, with no conversion and no component; milliseconds.
double TimeRawFetch(const QString& databaseName, int expectedRows) {
    Connection c(databaseName);
    const TPxoClientApi& api = c.db.Api();
    ISC_STATUS* status = ThreadStatusVector();
    const QByteArray text = QByteArrayLiteral("select * from T");
    constexpr short kColumns = 5;
    // XSQLDA_LENGTH sizes the descriptor with room for five XSQLVARs, and sqln tells prepare how
    // many it may describe.
    std::vector<char> area(XSQLDA_LENGTH(kColumns));
    auto* out = reinterpret_cast<XSQLDA*>(area.data());
    out->version = SQLDA_VERSION1;
    out->sqln = kColumns;
    std::vector<std::vector<char>> data(kColumns);
    std::vector<short> nulls(kColumns);

    QElapsedTimer timer;
    timer.start();
    c.tr.StartTransaction();
    isc_stmt_handle stmt = 0;
    c.tr.Call(api.isc_dsql_alloc_statement2(status, c.db.HandleAddress(), &stmt), true);
    // Prepare with dialect 3 fills out with the column descriptions, so the buffers below take
    // their lengths from what the server reports.
    c.tr.Call(api.isc_dsql_prepare(status, c.tr.HandleAddress(), &stmt, 0, text.constData(), 3, out), true);
    if (out->sqld != kColumns) qFatal("raw fetch: T has %d columns", out->sqld);
    for (int i = 0; i < kColumns; ++i) {
        XSQLVAR& var = out->sqlvar[i];
        // SQL_VARYING data starts with a two-byte length, so its buffer is sqllen plus 2. The & ~1
        // drops the nullable bit before the type is compared.
        data[i].resize(var.sqllen + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0));
        var.sqldata = data[i].data();
        var.sqlind = &nulls[i];
    }
    c.tr.Call(api.isc_dsql_execute(status, c.tr.HandleAddress(), &stmt, 3, nullptr), true);
    int rows = 0;
    ISC_STATUS fetched = 0;
    while ((fetched = api.isc_dsql_fetch(status, &stmt, 3, out)) == 0) ++rows;
    // Any code other than 100 is passed to Call, like the other API results.
    if (fetched != 100) c.tr.Call(fetched, true);
    const double ms = Milliseconds(timer);
    c.tr.Call(api.isc_dsql_free_statement(status, &stmt, DSQL_drop), true);
    c.tr.Commit();
    c.db.Close();
    if (rows != expectedRows) qFatal("raw fetch read %d rows", rows);
    return ms;
}

double RunFetch(int rows) {
    const QString path = EnsureRowsDatabase(rows);
    double loopbackStatement = 0;
    // The same file is read first through the loopback server (the localhost: prefix) and then by
    // its path alone, embedded.
    for (const auto& [label, name] : {std::pair<QString, QString>{"loopback", "localhost:" + path},
                                      std::pair<QString, QString>{"embedded", path}}) {
        const TComparison ms = CompareInRounds(
            [&] { return TimeStatementFetch(name, rows); },
            {[&] { return TimeIsql(name, "select * from T;\n"); }, [&] { return TimeRawFetch(name, rows); }});
        const double statement = ms.ours;
        const double isql = ms.peers[0];
        const double raw = ms.peers[1];
        // Rows per second from milliseconds: 1,000,000 rows in 2,000 ms gives 1,000,000 / 2.0 =
        // 500,000.
        Print("fetch_" + label + "_isql_rows_per_s", rows / (isql / 1000.0));
        Print("fetch_" + label + "_statement_rows_per_s", rows / (statement / 1000.0));
        Print("fetch_" + label + "_raw_rows_per_s", rows / (raw / 1000.0));
        Print("fetch_" + label + "_statement_ms", statement, 1);
        Print("fetch_" + label + "_ratio", ms.peerOverOurs[0], 2);
        Print("fetch_" + label + "_statement_vs_raw", ms.peerOverOurs[1], 2);
        // Only the loopback statement time is returned; the embedded one is only printed.
        if (label == "loopback") loopbackStatement = statement;
    }
    return loopbackStatement;
}

}  // namespace bench
