// bench/BenchDatabase.h — the benchmark's million-row database and the peers it is measured against.
#pragma once
#include <QString>
#include <QStringList>

#include "PxoDatabase.h"
#include "PxoTransaction.h"

namespace bench {

inline const QString kPassword = QStringLiteral("plumbtide");
inline const QString kClientLibrary = QStringLiteral("libfbclient.so.2");

// An attachment through the loopback server (or embedded, for a bare path) as SYSDBA, with its
// own default transaction.
struct Connection {
    TPxoDatabase db;
    TPxoTransaction tr;
    explicit Connection(const QString& databaseName);
};

// Creates a UTF8 database (page size 8192) and leaves db attached to it.
void CreateDatabase(TPxoDatabase& db, const QString& databaseName);
// Runs one statement without a cursor, starting the transaction when inactive.
void ExecuteImmediate(TPxoDatabase& db, TPxoTransaction& tr, const QString& sql);

// Folder of the benchmark's databases: $QUARVEL_BENCH_DATA or /tmp/quarvel-bench.
QString DataFolder();
// The database with table T (ID, NAME, AMOUNT, CREATED, NOTE) and `rows` rows, made on first use
// through the loopback server; returns its file path.
QString EnsureRowsDatabase(int rows);

// Runs isql-fb with the server's credentials in the environment, never on its command line;
// output goes to /dev/null. Returns the elapsed milliseconds, or -1 when isql-fb failed.
double TimeIsqlRun(const QStringList& arguments);
// isql-fb running a script on a database.
double TimeIsql(const QString& database, const QString& script);

// Resident memory of this process in bytes.
qint64 ResidentBytes();

void Print(const QString& name, double value, int decimals = 0);

}  // namespace bench
