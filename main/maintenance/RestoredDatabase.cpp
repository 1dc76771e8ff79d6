/*
 * Opens its own connection to a restored database and reads, in a read-only nowait transaction,
 * whether it is online. If it is not, it also reads which indexes are inactive, then rolls back
 * and closes.
 */
#include "RestoredDatabase.h"

#include <QScopeGuard>

#include "PxoDatabase.h"
#include "PxoExtractQuery.h"
#include "PxoTransaction.h"
#include "RestoreStatements.h"
#include "Scoped.h"

namespace {

QStringList Column(TPxoDatabase& database, TPxoTransaction& transaction, const QString& sql) {
    QStringList values;
    TExtractQuery query(database, transaction, sql);
    const int first = 0;  // a literal 0 would also name a column
    // Collects every row's first column as text.
    for (query.ExecQuery(); !query.Eof(); query.Next()) values << query.AsString(first);
    query.Close();
    return values;
}

}  // namespace

TRestoredState ReadRestoredState(const QString& ALibraryName, const QString& ADatabaseName,
                                 const QStringList& AParams) {
    TPxoDatabase database;
    TPxoTransaction transaction;
    database.SetLibraryName(ALibraryName);
    database.SetDatabaseName(ADatabaseName);
    database.SetParams(AParams);
    database.SetSQLDialect(3);
    database.SetDefaultTransaction(&transaction);
    transaction.SetDefaultDatabase(&database);
    transaction.SetParams({"read", "concurrency", "nowait"});
    database.Open();
    // A connection the server dropped has nothing left to end.
    const auto detach = qScopeGuard([&] { QuietCleanUp([&] { database.ForceClose(); }); });
    transaction.StartTransaction();
    TRestoredState state;
    // The database counts as online only when the first row, trimmed, is exactly "0". No row gives
    // "", so it is treated as not online.
    state.online = Column(database, transaction, RestoreStatements::ShutdownMode()).value(0).trimmed() == "0";
    // The index list is read only for a database that is not online, and stays empty otherwise.
    if (!state.online) state.inactiveIndexes = Column(database, transaction, RestoreStatements::InactiveIndexes());
    transaction.Rollback();
    database.Close();
    return state;
}
