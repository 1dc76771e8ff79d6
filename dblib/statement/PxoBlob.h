// dblib/statement/PxoBlob.h — whole-blob transfer over a client blob handle, and the blob stream that holds
// one server blob in memory.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QString>
#include <functional>

#include "PxoBase.h"

class QIODevice;
class TPxoDatabase;
class TPxoTransaction;
struct TPxoClientApi;

// Segments of whole-blob transfers never exceed this many bytes.
constexpr int BlobSegmentSize = 16384;

// The blob's segment count, largest segment, total length and type (isc_blob_info); the reply is
// read within its buffer.
void QueryBlobInfo(const TPxoClientApi& api, isc_blob_handle* Handle, int& NumSegments, int& MaxSegmentSize,
                   qint64& TotalSize, short& BlobType);
// Reads Size bytes into Buffer, asking for at most BlobSegmentSize bytes a call; a segment shorter
// than asked for is normal.
void ReadWholeBlob(const TPxoClientApi& api, isc_blob_handle* Handle, char* Buffer, qint64 Size);
// Reads the open blob from where it stands to its end, asking for BlobSegmentSize bytes a call (a
// larger ask saves no round trip): no size is asked of the server first, so a short text costs one read.
QByteArray ReadBlobToEnd(const TPxoClientApi& api, isc_blob_handle* Handle);
// Writes Size bytes in segments of BlobSegmentSize bytes, the last holding the remainder.
void WriteWholeBlob(const TPxoClientApi& api, isc_blob_handle* Handle, const char* Buffer, qint64 Size);

// Runs Load on the file opened for reading, or Save on a new version of the file that replaces the
// old one only when Save returns and every write, the flush and the sync succeeded; otherwise
// EDatabaseError naming the file, the old one left as it was. Save's writes are not buffered: a short
// one (a full disk) shows in its count at once.
void LoadFromFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Load);
void SaveToFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Save);

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// One server blob held whole in memory. Reading opens the blob, reads it and closes it before the
// first byte is handed out; writing collects the bytes, and Finalize creates the server blob.
// Changing BlobID, Mode, Database or Transaction starts over at the next access.
class TPxoBlobStream {
public:
    TPxoBlobStream();
    ~TPxoBlobStream();  // closes a blob still open, ignoring the server's answer
    TPxoBlobStream(const TPxoBlobStream&) = delete;
    TPxoBlobStream& operator=(const TPxoBlobStream&) = delete;

    TPxoDatabase* Database() const { return FBase.Database(); }
    void SetDatabase(TPxoDatabase* Value);
    TPxoTransaction* Transaction() const { return FBase.Transaction(); }
    void SetTransaction(TPxoTransaction* Value);
    isc_db_handle* DBHandle() { return FBase.DBHandle(); }
    isc_tr_handle* TRHandle() { return FBase.TRHandle(); }
    ISC_QUAD BlobID() const { return FBlobID; }  // zero for a blob not yet created
    void SetBlobID(const ISC_QUAD& Value);
    TBlobStreamMode Mode() const { return FMode; }
    void SetMode(TBlobStreamMode Value);
    int BlobMaxSegmentSize() const { return FBlobMaxSegmentSize; }
    int BlobNumSegments() const { return FBlobNumSegments; }
    qint64 BlobSize() const { return FBuffer.size(); }
    short BlobType() const { return FBlobType; }
    isc_blob_handle Handle() const { return FHandle; }
    bool Modified() const { return FModified; }
    qint64 Position() const { return FPosition; }

    int Call(ISC_STATUS ErrCode, bool RaiseError);
    void CheckReadable() const;  // client error 40 in bmWrite
    void CheckWritable() const;  // client error 41 in bmRead

    // At most Count bytes from the position; 0 at or past the end.
    qint64 Read(char* Buffer, qint64 Count);
    // Grows the blob as needed, zero-filling any gap before the position.
    qint64 Write(const char* Buffer, qint64 Count);
    // The new position, never below 0; it may lie past the end.
    qint64 Seek(qint64 Offset, TSeekOrigin Origin);
    // New bytes are zero; the position is kept.
    void SetSize(qint64 NewSize);
    void Truncate() { SetSize(0); }
    // Creates the server blob of what was written and sets BlobID; nothing when nothing was
    // written or the mode is bmRead.
    void Finalize();
    // The whole stream, from its start, replaces the blob's bytes.
    void LoadFromStream(QIODevice& Stream);
    void LoadFromFile(const QString& FileName);
    // Writes the whole blob; the position becomes 0.
    void SaveToStream(QIODevice& Stream);
    void SaveToFile(const QString& FileName);

private:
    void EnsureBlobInitialized();
    void ReadBlob();
    void Reset() { FBlobInitialized = false; }

    TPxoBase FBase;
    ISC_QUAD FBlobID{};
    bool FBlobInitialized = false;
    int FBlobMaxSegmentSize = 0;
    int FBlobNumSegments = 0;
    short FBlobType = 0;
    QByteArray FBuffer;  // the whole blob
    isc_blob_handle FHandle = 0;
    TBlobStreamMode FMode = bmRead;
    bool FModified = false;
    qint64 FPosition = 0;
};
