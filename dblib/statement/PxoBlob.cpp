/*
 * Reads and writes blobs by holding the whole content in memory. On first access TPxoBlobStream
 * either loads the stored blob or starts an empty one, and Read, Write and Seek then work only on
 * FBuffer and FPosition. Finalize writes a modified buffer as a new blob, whose identifier lands
 * in FBlobID. Setting the database, transaction, identifier or mode calls Reset. The free helpers
 * query blob info, move segments of at most BlobSegmentSize bytes, and turn file failures into
 * EDatabaseError.
 */
#include "PxoBlob.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoIntf.h"
#include "PxoTransaction.h"
#include "Scoped.h"

namespace {

constexpr int kBlobInfoSize = 100;

bool IsZero(const ISC_QUAD& quad) {
    return quad.gds_quad_high == 0 && quad.gds_quad_low == 0;
}

}  // namespace

void QueryBlobInfo(const TPxoClientApi& api, isc_blob_handle* Handle, int& NumSegments, int& MaxSegmentSize,
                   qint64& TotalSize, short& BlobType) {
    const char items[] = {isc_info_blob_num_segments, isc_info_blob_max_segment, isc_info_blob_total_length,
                          isc_info_blob_type};
    QByteArray reply(kBlobInfoSize, '\0');
    // A positive status raises. Items not asked for are ignored, and an item missing from the
    // reply leaves its output unchanged.
    if (api.isc_blob_info(ThreadStatusVector(), Handle, sizeof items, items, kBlobInfoSize, reply.data()) > 0)
        RaiseServerError(api);
    PxoInfoReply::ForEachItem(reply, [&](char item, const QByteArray& value) {
        const qint64 number = PxoInfoReply::Integer(value);
        switch (item) {
            case isc_info_blob_num_segments:
                NumSegments = static_cast<int>(number);
                break;
            case isc_info_blob_max_segment:
                MaxSegmentSize = static_cast<int>(number);
                break;
            case isc_info_blob_total_length:
                // The length is cut to 32 bits and read unsigned, so a number of -1 becomes
                // 4294967295.
                TotalSize = static_cast<quint32>(number);
                break;
            case isc_info_blob_type:
                BlobType = static_cast<short>(number);
                break;
            default:
                break;
        }
    });
}

// Reads exactly Size bytes, in pieces of at most BlobSegmentSize.
void ReadWholeBlob(const TPxoClientApi& api, isc_blob_handle* Handle, char* Buffer, qint64 Size) {
    qint64 done = 0;
    while (done < Size) {
        const auto asked = static_cast<unsigned short>(std::min<qint64>(BlobSegmentSize, Size - done));
        unsigned short got = 0;
        // isc_segment, a segment longer than the piece asked for, is not an error: got still
        // counts what arrived.
        if (api.isc_get_segment(ThreadStatusVector(), Handle, &got, asked, Buffer + done) != 0 &&
            ThreadStatusVector()[1] != isc_segment)
            RaiseServerError(api);  // the end of the blob included: it is never passed
        done += got;
    }
}

// Reads to the end when no size is known. When fewer than kAsked bytes are free the buffer grows:
// size 1000 with done 900 grows to max(900+kAsked, 2000).
QByteArray ReadBlobToEnd(const TPxoClientApi& api, isc_blob_handle* Handle) {
    constexpr qsizetype kAsked = BlobSegmentSize;
    QByteArray bytes;
    qsizetype done = 0;
    for (;;) {
        if (bytes.size() - done < kAsked) bytes.resize(std::max(done + kAsked, 2 * bytes.size()));
        unsigned short got = 0;
        const bool whole = api.isc_get_segment(ThreadStatusVector(), Handle, &got, kAsked, bytes.data() + done) == 0;
        done += got;
        if (whole || ThreadStatusVector()[1] == isc_segment) continue;  // a segment longer than asked for goes on
        // Only isc_segstr_eof ends the loop normally; any other status raises.
        if (ThreadStatusVector()[1] != isc_segstr_eof) RaiseServerError(api);
        break;
    }
    // Drops the unused slack left by the doubling.
    bytes.truncate(done);
    return bytes;
}

void WriteWholeBlob(const TPxoClientApi& api, isc_blob_handle* Handle, const char* Buffer, qint64 Size) {
    for (qint64 done = 0; done < Size;) {
        const auto piece = static_cast<unsigned short>(std::min<qint64>(BlobSegmentSize, Size - done));
        // Each piece is at most BlobSegmentSize bytes, because the segment length is an unsigned
        // short.
        if (api.isc_put_segment(ThreadStatusVector(), Handle, piece, Buffer + done) > 0) RaiseServerError(api);
        done += piece;
    }
}

void LoadFromFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Load) {
    QFile file(FileName);
    // An open failure raises EDatabaseError with the system's description of the cause.
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QString::fromUtf8("Não foi possível abrir o arquivo \"%1\": %2")
                                 .arg(FileName, FailureCauses::SystemTextDescribed(file.errorString())));
    Load(file);
}

void SaveToFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Save) {
    try {
        TCheckedFileWriter file(FileName);
        Save(file);
        // Commit runs only if Save returned. File write errors become EDatabaseError, and other
        // exceptions pass through unchanged.
        file.Commit();
    } catch (const EFileWriteError& e) {
        throw EDatabaseError(e.Message());
    }
}

TPxoBlobStream::TPxoBlobStream() : FBase(nullptr) {}

TPxoBlobStream::~TPxoBlobStream() {
    // Only a handle still open is closed.
    if (!FHandle) return;
    QuietCleanUp([this] { FBase.Api().isc_close_blob(ThreadStatusVector(), &FHandle); });
}

void TPxoBlobStream::SetDatabase(TPxoDatabase* Value) {
    FBase.SetDatabase(Value);
    Reset();
}

void TPxoBlobStream::SetTransaction(TPxoTransaction* Value) {
    FBase.SetTransaction(Value);
    Reset();
}

void TPxoBlobStream::SetBlobID(const ISC_QUAD& Value) {
    FBlobID = Value;
    Reset();
}

void TPxoBlobStream::SetMode(TBlobStreamMode Value) {
    FMode = Value;
    Reset();
}

int TPxoBlobStream::Call(ISC_STATUS ErrCode, bool RaiseError) {
    // With a transaction, its Call handles the status. Without one, a positive status raises only
    // when asked, and 0 is returned.
    if (TPxoTransaction* tr = FBase.Transaction()) return tr->Call(ErrCode, RaiseError);
    if (RaiseError && ErrCode > 0) RaiseServerError(FBase.Api());
    return 0;
}

void TPxoBlobStream::CheckReadable() const {
    if (FMode == bmWrite) RaiseClientError(40);
}

void TPxoBlobStream::CheckWritable() const {
    if (FMode == bmRead) RaiseClientError(41);
}

void TPxoBlobStream::EnsureBlobInitialized() {
    if (FBlobInitialized) return;
    // A write-only stream, or a read-write one with no blob yet, starts empty with a zero
    // identifier. Any other stream loads the stored blob.
    if (FMode == bmWrite || (FMode == bmReadWrite && IsZero(FBlobID))) {
        CheckWritable();
        FBlobID = ISC_QUAD{};
        FBuffer.clear();
    } else {
        ReadBlob();
    }
    FPosition = 0;  // a new blob is read or written from its start
    FBlobInitialized = true;
}

void TPxoBlobStream::ReadBlob() {
    CheckReadable();
    const TPxoClientApi& api = FBase.Api();
    Call(api.isc_open_blob2(ThreadStatusVector(), DBHandle(), TRHandle(), &FHandle, &FBlobID, 0, nullptr), true);
    // If the info query or the read fails, the handle is closed and zeroed before rethrowing, so
    // the destructor does not close it again.
    try {
        qint64 total = 0;
        QueryBlobInfo(api, &FHandle, FBlobNumSegments, FBlobMaxSegmentSize, total, FBlobType);
        FBuffer.clear();
        // The buffer is sized to the reported total first, then filled in place.
        SetSize(total);
        ReadWholeBlob(api, &FHandle, FBuffer.data(), total);
    } catch (...) {
        api.isc_close_blob(ThreadStatusVector(), &FHandle);
        FHandle = 0;
        throw;
    }
    Call(api.isc_close_blob(ThreadStatusVector(), &FHandle), true);
}

qint64 TPxoBlobStream::Read(char* Buffer, qint64 Count) {
    CheckReadable();
    EnsureBlobInitialized();
    // A position past the end, which Seek allows, reads 0 bytes.
    const qint64 available = std::max<qint64>(0, FBuffer.size() - FPosition);
    const qint64 n = std::min(Count, available);
    if (n <= 0) return 0;
    std::memcpy(Buffer, FBuffer.constData() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

qint64 TPxoBlobStream::Write(const char* Buffer, qint64 Count) {
    CheckWritable();
    EnsureBlobInitialized();
    if (Count <= 0) return Count;
    // Writing past the end grows the buffer through SetSize, which also covers a gap left by a
    // Seek beyond the end.
    if (FPosition + Count > FBuffer.size()) SetSize(FPosition + Count);
    std::memcpy(FBuffer.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    FModified = true;
    return Count;
}

qint64 TPxoBlobStream::Seek(qint64 Offset, TSeekOrigin Origin) {
    EnsureBlobInitialized();
    // Negative results are clamped to 0, but positions past the end are kept.
    const qint64 base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FBuffer.size();
    FPosition = std::max<qint64>(0, base + Offset);
    return FPosition;
}

void TPxoBlobStream::SetSize(qint64 NewSize) {
    if (NewSize == FBuffer.size()) return;
    if (NewSize <= 0)
        FBuffer = QByteArray();  // releases the memory
    else
        ResizeZeroed(FBuffer, FBuffer.size(), NewSize);
}

void TPxoBlobStream::Finalize() {
    // Nothing is written for a stream never loaded, a read-only one, or one left unmodified.
    if (!FBlobInitialized || FMode == bmRead || !FModified) return;
    const TPxoClientApi& api = FBase.Api();
    // Each call creates a new blob, and FBlobID receives its identifier, which the caller must
    // store.
    Call(api.isc_create_blob2(ThreadStatusVector(), DBHandle(), TRHandle(), &FHandle, &FBlobID, 0, nullptr), true);
    try {
        WriteWholeBlob(api, &FHandle, FBuffer.constData(), FBuffer.size());
    } catch (...) {
        // Let go of the half-written blob so that a later Finalize can start again.
        api.isc_close_blob(ThreadStatusVector(), &FHandle);
        FHandle = 0;
        throw;
    }
    Call(api.isc_close_blob(ThreadStatusVector(), &FHandle), true);
    // The modified flag is cleared only after a successful close, so a failure lets Finalize try
    // again.
    FModified = false;
}

void TPxoBlobStream::LoadFromStream(QIODevice& Stream) {
    CheckWritable();
    EnsureBlobInitialized();
    // Rewinds a seekable device so its whole content is taken, not just what follows its current
    // position.
    if (!Stream.isSequential()) Stream.seek(0);
    // Replaces the buffer entirely and leaves FPosition where it was.
    FBuffer = Stream.readAll();
    FModified = true;
}

void TPxoBlobStream::LoadFromFile(const QString& FileName) {
    LoadFromFileWith(FileName, [this](QIODevice& file) { LoadFromStream(file); });
}

void TPxoBlobStream::SaveToStream(QIODevice& Stream) {
    CheckReadable();
    EnsureBlobInitialized();
    // The whole buffer is written whatever position reading had reached, and the stream's position
    // goes back to the start. A short write raises.
    FPosition = 0;
    if (FBuffer.isEmpty()) return;
    if (Stream.write(FBuffer) != FBuffer.size()) throw EDatabaseError(QString("Stream write error"));
}

void TPxoBlobStream::SaveToFile(const QString& FileName) {
    SaveToFileWith(FileName, [this](QIODevice& file) { SaveToStream(file); });
}
