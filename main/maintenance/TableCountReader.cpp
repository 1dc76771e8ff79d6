#include "TableCountReader.h"

#include <stdexcept>

#include "Scoped.h"
#include "StatisticsAnalysis.h"
#include "TextCodec.h"

TTableCountReader::TTableCountReader(const TCountTarget& ATarget) {
    FService.LoginPrompt = false;
    FService.SetLibraryName(ATarget.LibraryName);
    FService.SetParams(ATarget.Params);
    FService.SetProtocol(ATarget.Protocol);
    FService.SetServerName(ATarget.ServerName);
    FService.DatabaseName = ATarget.DatabaseName;
    FService.Options = {TStatOption::DataPages, TStatOption::RecordVersions};
    if (ATarget.SystemRelations) FService.Options.Include(TStatOption::SystemRelations);
    FReading = std::async(std::launch::async, [this] { return ReadCounts(); });
}

TTableCountReader::~TTableCountReader() {
    if (FReading.valid()) FReading.wait();
}

const QHash<QString, qint64>& TTableCountReader::Counts() {
    if (!FCounts) FCounts = FReading.get();
    return *FCounts;
}

QHash<QString, qint64> TTableCountReader::ReadCounts() {
    bool attached = false;
    try {
        FService.SetActive(true);
        attached = true;
    } catch (const std::exception&) {
        // Refused: the run goes on, and each table is counted alone, showing why.
    }
    FAttaching.set_value();
    if (!attached) return {};
    QHash<QString, qint64> counts;
    try {
        FService.ServiceStart();
        QByteArray output;
        while (!FService.Eof()) output += FService.GetNextChunk();
        FService.SetActive(false);
        TStatisticsRows rows;
        // Every table block of this run gives its count: one that does not is no count to trust.
        AnalisaEstatistica(
            DecodeUtf8OrWindows1252(output).split('\n'),
            [](const QString&) -> qint64 { throw std::runtime_error("a table without its record count"); }, rows);
        for (const TStatisticsTableRow& row : rows.Tables) counts.insert(row.Table, row.Records);
    } catch (const std::exception&) {
        counts.clear();
        // A service the server already let go of has nothing left to detach.
        QuietCleanUp([&] {
            if (FService.Active()) FService.SetActive(false);
        });
    }
    return counts;
}
