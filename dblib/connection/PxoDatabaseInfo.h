// dblib/connection/PxoDatabaseInfo.h — questions about an attached database, one information item per read.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

#include "PxoDatabase.h"
#include "StringList.h"

class TPxoDatabaseInfo : public QObject {
    Q_OBJECT
public:
    explicit TPxoDatabaseInfo(QObject* AOwner = nullptr);

    TPxoDatabase* Database() const { return FDatabase; }
    void SetDatabase(TPxoDatabase* Value) { FDatabase = Value; }

    int Call(ISC_STATUS ErrCode, bool RaiseError);
    // The number an item answers (the counters, sizes and flags below are all this).
    int GetLongDatabaseInfo(char DatabaseInfoCommand);

    int Allocation() { return GetLongDatabaseInfo(isc_info_allocation); }
    int BaseLevel();
    int CurrentMemory() { return GetLongDatabaseInfo(isc_info_current_memory); }
    QString DBFileName();
    QString DBSiteName();
    int DBImplementationNo();
    int DBImplementationClass();
    int DBSQLDialect();
    int Fetches() { return GetLongDatabaseInfo(isc_info_fetches); }
    int ForcedWrites() { return GetLongDatabaseInfo(isc_info_forced_writes); }
    int Marks() { return GetLongDatabaseInfo(isc_info_marks); }
    int MaxMemory() { return GetLongDatabaseInfo(isc_info_max_memory); }
    int NoReserve() { return GetLongDatabaseInfo(isc_info_no_reserve); }
    int NumBuffers() { return GetLongDatabaseInfo(isc_info_num_buffers); }
    int ODSMajorVersion() { return GetLongDatabaseInfo(isc_info_ods_version); }
    int ODSMinorVersion() { return GetLongDatabaseInfo(isc_info_ods_minor_version); }
    int PageSize() { return GetLongDatabaseInfo(isc_info_page_size); }
    int ReadOnly() { return GetLongDatabaseInfo(isc_info_db_read_only); }
    int Reads() { return GetLongDatabaseInfo(isc_info_reads); }
    int SweepInterval() { return GetLongDatabaseInfo(isc_info_sweep_interval); }
    int Writes() { return GetLongDatabaseInfo(isc_info_writes); }
    QString Version();

    // Lists owned by the component and refilled by every read.
    const TStringList& UserNames();
    const TStringList& ReadSeqCount() { return OperationCounts(isc_info_read_seq_count); }
    const TStringList& ReadIdxCount() { return OperationCounts(isc_info_read_idx_count); }
    const TStringList& InsertCount() { return OperationCounts(isc_info_insert_count); }
    const TStringList& UpdateCount() { return OperationCounts(isc_info_update_count); }
    const TStringList& DeleteCount() { return OperationCounts(isc_info_delete_count); }
    const TStringList& BackoutCount() { return OperationCounts(isc_info_backout_count); }
    const TStringList& PurgeCount() { return OperationCounts(isc_info_purge_count); }
    const TStringList& ExpungeCount() { return OperationCounts(isc_info_expunge_count); }

private:
    // Sends one item and returns the reply, bufferLength bytes long.
    QByteArray Request(char item, int bufferLength);
    const TStringList& OperationCounts(char item);

    QPointer<TPxoDatabase> FDatabase;
    TStringList FUserNames;
    std::map<char, TStringList> FCounts;
};

// The parser of every information reply (database, statement, blob): items of a code, a two-byte
// length and a value, read within the reply's size: a length that runs past the end is cut there.
namespace PxoInfoReply {
// Each item in turn, until the end mark, a truncation mark or the end of the reply.
void ForEachItem(const QByteArray& reply, const std::function<void(char item, const QByteArray& value)>& visit);
// The value of the first item of that code; false when the reply holds none.
bool FindItem(const QByteArray& reply, char item, QByteArray& value);
QByteArray Value(const QByteArray& reply);                    // the first item's value
qint64 Integer(const QByteArray& value);                      // little-endian, signed, up to 8 bytes
int Number(const QByteArray& reply);                          // item's number, 0 when truncated
int Dialect(const QByteArray& reply);                         // 1 from a server without the item
QByteArray CountedText(const QByteArray& reply, int offset);  // one length byte, then the bytes
QStringList UserNames(const QByteArray& reply);
QStringList OperationCounts(const QByteArray& reply);
}  // namespace PxoInfoReply
