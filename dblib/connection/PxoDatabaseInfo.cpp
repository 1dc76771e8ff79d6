/*
 * Asks an attached database one information item at a time and parses the replies. Request sends a
 * single item code through the connection's client table into a fixed-size, zero-filled buffer.
 * Each accessor picks its answer out of that buffer, either as a number through
 * PxoInfoReply::Number or at fixed byte offsets into the first item's value. PxoInfoReply reads
 * every item as a code byte, a two-byte length low byte first, and the value, and its helpers give
 * 0 or empty for anything past the reply's end. The two list readers refill lists the component
 * owns on every call.
 */
#include "PxoDatabaseInfo.h"

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoIntf.h"
#include "TextCodec.h"

namespace {

constexpr int kShortReply = 512;
constexpr int kVersionReply = 1024;
constexpr int kLongReply = 20480;

// An offset that is negative or past the end reads as 0, so the fixed offsets used below cannot
// read outside a short reply.
int Byte(const QByteArray& reply, int offset) {
    return offset >= 0 && offset < reply.size() ? static_cast<unsigned char>(reply[offset]) : 0;
}

// An integer of length bytes at offset, cut at the end of the reply.
qint64 IntegerAt(const QByteArray& reply, int offset, int length) {
    return length <= 0 || offset < 0 ? 0 : PxoInfoReply::Integer(reply.mid(offset, length));
}

// The item's value length: two bytes after its code.
int ValueLength(const QByteArray& reply, int offset) {
    // Low byte first: length bytes 4 and 0 give 4.
    return Byte(reply, offset + 1) | Byte(reply, offset + 2) << 8;
}

}  // namespace

namespace PxoInfoReply {

void ForEachItem(const QByteArray& reply, const std::function<void(char item, const QByteArray& value)>& visit) {
    // Each step moves on by at least three bytes, so the walk always ends. An item of code, 4, 0
    // and four value bytes puts the next item at offset 7. A value cut short by the reply's end is
    // passed on shortened.
    for (int at = 0; at < reply.size();) {
        const char item = reply[at];
        if (item == isc_info_end || item == isc_info_truncated) return;
        const int length = ValueLength(reply, at);
        visit(item, reply.mid(at + 3, length));
        at += 3 + length;
    }
}

bool FindItem(const QByteArray& reply, char item, QByteArray& value) {
    bool found = false;
    ForEachItem(reply, [&](char code, const QByteArray& v) {
        // Later items of the same code are ignored, so the first one wins.
        if (found || code != item) return;
        value = v;
        found = true;
    });
    return found;
}

QByteArray Value(const QByteArray& reply) {
    return reply.mid(3, ValueLength(reply, 0));
}

qint64 Integer(const QByteArray& value) {
    const int length = std::min(static_cast<int>(value.size()), 8);
    if (length == 0) return 0;
    quint64 bits = 0;
    for (int i = 0; i < length; ++i) bits |= static_cast<quint64>(Byte(value, i)) << (8 * i);
    // Values shorter than 8 bytes are sign-extended. The bytes FE FF have bit 15 set, so they read
    // as -2 rather than 65534.
    if (length < 8 && (bits >> (8 * length - 1)) & 1) bits |= ~quint64(0) << (8 * length);  // sign
    return static_cast<qint64>(bits);
}

int Number(const QByteArray& reply) {
    // An empty reply, or one that opens with a truncation or error mark, gives 0 instead of a
    // value.
    if (reply.isEmpty() || Byte(reply, 0) == isc_info_truncated || Byte(reply, 0) == isc_info_error) return 0;
    return static_cast<int>(Integer(Value(reply)));
}

int Dialect(const QByteArray& reply) {
    return Byte(reply, 0) == isc_info_db_sql_dialect ? Number(reply) : 1;
}

QByteArray CountedText(const QByteArray& reply, int offset) {
    const int length = Byte(reply, offset);
    // The count is clamped to the bytes that remain: a count of 5 with only 3 bytes left yields
    // those 3.
    return reply.mid(offset + 1, std::min<qsizetype>(length, std::max<qsizetype>(0, reply.size() - offset - 1)));
}

QStringList UserNames(const QByteArray& reply) {
    QStringList names;
    ForEachItem(reply, [&](char item, const QByteArray& value) {
        // The reply holds one item per user, so every item of that code is collected, not just the
        // first.
        if (item == isc_info_user_names) names << DecodeUtf8OrWindows1252(CountedText(value, 0));
    });
    return names;
}

QStringList OperationCounts(const QByteArray& reply) {
    QStringList lines;
    if (Byte(reply, 0) == isc_info_truncated) return lines;
    const QByteArray counts = Value(reply);  // a relation id of 2 bytes and a count of 4, for each
    for (int at = 0; at + 6 <= counts.size(); at += 6)
        lines << QString::number(IntegerAt(counts, at, 2)) + "=" + QString::number(IntegerAt(counts, at + 2, 4));
    return lines;
}

}  // namespace PxoInfoReply

TPxoDatabaseInfo::TPxoDatabaseInfo(QObject* AOwner) : QObject(AOwner) {
    EnsureClientLibrary();
}

int TPxoDatabaseInfo::Call(ISC_STATUS ErrCode, bool RaiseError) {
    // Only positive status codes raise. The error is read through the database's client table when
    // a database is set, otherwise through the loaded library's.
    if (RaiseError && ErrCode > 0) RaiseServerError(FDatabase ? FDatabase->Api() : RequireClientLibrary()->Api());
    return static_cast<int>(ErrCode);
}

QByteArray TPxoDatabaseInfo::Request(char item, int bufferLength) {
    if (!FDatabase) RaiseClientError(24);
    // Zero-filled, so any bytes the server does not write read as zero.
    QByteArray reply(bufferLength, '\0');
    Call(FDatabase->Api().isc_database_info(ThreadStatusVector(), FDatabase->HandleAddress(), 1, &item,
                                            static_cast<short>(bufferLength), reply.data()),
         true);
    return reply;
}

int TPxoDatabaseInfo::GetLongDatabaseInfo(char DatabaseInfoCommand) {
    return PxoInfoReply::Number(Request(DatabaseInfoCommand, kShortReply));
}

int TPxoDatabaseInfo::BaseLevel() {
    return Byte(Request(isc_info_base_level, kShortReply), 4);
}

QString TPxoDatabaseInfo::DBFileName() {
    return DecodeUtf8OrWindows1252(PxoInfoReply::CountedText(Request(isc_info_db_id, kShortReply), 4));
}

QString TPxoDatabaseInfo::DBSiteName() {
    const QByteArray reply = Request(isc_info_db_id, kShortReply);
    // The site name follows the file name. Offset 4 holds the file name's length, so the site's
    // counted text starts at 5 plus that length.
    return DecodeUtf8OrWindows1252(PxoInfoReply::CountedText(reply, 5 + Byte(reply, 4)));
}

int TPxoDatabaseInfo::DBImplementationNo() {
    return Byte(Request(isc_info_implementation, kShortReply), 3);
}

int TPxoDatabaseInfo::DBImplementationClass() {
    return Byte(Request(isc_info_implementation, kShortReply), 4);
}

int TPxoDatabaseInfo::DBSQLDialect() {
    return PxoInfoReply::Dialect(Request(isc_info_db_sql_dialect, kShortReply));
}

QString TPxoDatabaseInfo::Version() {
    return DecodeUtf8OrWindows1252(PxoInfoReply::CountedText(Request(isc_info_version, kVersionReply), 4));
}

const TStringList& TPxoDatabaseInfo::UserNames() {
    FUserNames.Assign(PxoInfoReply::UserNames(Request(isc_info_user_names, kLongReply)));
    return FUserNames;
}

const TStringList& TPxoDatabaseInfo::OperationCounts(char item) {
    // Each item keeps its own list in the map, so reading one item does not refill the list
    // already returned for another.
    TStringList& list = FCounts[item];
    list.Assign(PxoInfoReply::OperationCounts(Request(item, kLongReply)));
    return list;
}
