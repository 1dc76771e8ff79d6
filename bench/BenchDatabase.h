// bench/BenchDatabase.h — the benchmark's million-row database and the peers it is measured against.
#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "FirebirdInstall.h"
#include "PxoDatabase.h"
#include "PxoTransaction.h"

namespace bench {

// SYSDBA's on the test bed's server (TestBed.h), which the benchmark reaches through "localhost:".
inline const QString& kPassword = kDefaultPassword;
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
// The rows of a table, counted in the connection's transaction, which is committed.
qint64 CountRows(Connection& c, const QString& table);

// Folder of the benchmark's databases: $QUARVEL_BENCH_DATA or /tmp/quarvel-bench.
QString DataFolder();
// A folder of it that the server's own user may write backups and restored databases to.
QString ServerFolder(const QString& name);
// A folder of the build's own (build/bench-cache/<name>) for what takes minutes to make and is kept
// from run to run; the server's own user may write there.
QString CacheFolder(const QString& name);
// The database file of that folder (DataFolder() by default), made on first use through the
// loopback server and filled by fill (which commits what it wrote); a run stopped while filling
// leaves no file of that name. Returns its file path.
QString EnsureDatabase(const QString& fileName, const std::function<void(TPxoDatabase&, TPxoTransaction&)>& fill,
                       const QString& folder = DataFolder());
// The database with table T (ID, NAME, AMOUNT, CREATED, NOTE) and `rows` rows; returns its file path.
QString EnsureRowsDatabase(int rows);
// A database as users have one, of about 250 MB: customers, products, orders, their items and notes
// with text blobs, with primary and foreign keys and indices; built once (a few minutes) into
// CacheFolder("large"). Returns its file path.
QString EnsureLargeDatabase();

// Runs a tool of the installation (isql-fb, gbak) with the server's credentials in its environment,
// never on its command line; output goes to /dev/null. Returns the elapsed milliseconds, or -1
// when the tool failed.
double TimeTool(const QString& program, const QStringList& arguments);
// isql-fb running a script on a database.
double TimeIsql(const QString& database, const QString& script);

double Milliseconds(const QElapsedTimer& timer);
// The best (lowest) figure of several runs; negative figures (failures) are ignored.
double Best(int runs, const std::function<double()>& run);

// Registers a database in the "Config.xml" of a program's root folder, on a server of that alias
// and host on the test bed's port (registered with it when new), as SYSDBA with the default password.
void RegisterDatabase(const QString& root, const QString& server, const QString& host, const QString& alias,
                      const QString& path);

// Resident memory of this process in bytes.
qint64 ResidentBytes();

void Print(const QString& name, double value, int decimals = 0);

}  // namespace bench
