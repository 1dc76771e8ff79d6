#include "TableCountReader.h"

#include "StatisticsStatements.h"

TTableCountReader::TTableCountReader(const QString& ALibraryName, const QString& ADatabaseName,
                                     const QStringList& AParams) {
    FDatabase.SetSQLDialect(3);
    FDatabase.SetDefaultTransaction(&FTransaction);
    FDatabase.SetDatabaseName(ADatabaseName);
    FDatabase.SetParams(AParams);
    FDatabase.SetLibraryName(ALibraryName);
    FTransaction.SetDefaultDatabase(&FDatabase);
    FTransaction.SetParams({"read", "concurrency", "nowait"});
    FQuery.SetDatabase(&FDatabase);
    FQuery.SetTransaction(&FTransaction);
    FQuery.ParamCheck = false;  // the block's own variables are no parameters
    FQuery.SetSQL(StatisticsStatements::CountUserTables());
    FReading = std::async(std::launch::async, [this] { return ReadCounts(); });
}

const QHash<QString, qint64>& TTableCountReader::Counts() {
    if (!FCounts) FCounts = FReading.get();
    return *FCounts;
}

QHash<QString, qint64> TTableCountReader::ReadCounts() {
    bool attached = false;
    try {
        FDatabase.Open();
        attached = true;
    } catch (const std::exception&) {
        // Refused: the run goes on, and each table is counted alone, showing why.
    }
    FAttaching.set_value();
    if (!attached) return {};
    QHash<QString, qint64> counts;
    try {
        FTransaction.StartTransaction();
        FQuery.ExecQuery();
        for (; !FQuery.Eof(); FQuery.Next()) counts.insert(FQuery.Fields(0).AsString(), FQuery.Fields(1).AsInt64());
        FQuery.Close();
        FTransaction.Rollback();
        FDatabase.Close();
    } catch (const std::exception&) {
        counts.clear();
        try {
            FDatabase.ForceClose();
        } catch (...) {
            // A connection the server dropped has nothing left to end.
        }
    }
    return counts;
}
