#include "PxoDatabaseInfo.h"

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoIntf.h"
#include "TextCodec.h"

namespace {

constexpr int kShortReply = 512;
constexpr int kVersionReply = 1024;
constexpr int kLongReply = 20480;

int Byte(const QByteArray& reply, int offset) {
    return offset >= 0 && offset < reply.size() ? static_cast<unsigned char>(reply[offset]) : 0;
}

}  // namespace

namespace PxoInfoReply {

qint64 Integer(const QByteArray& reply, int offset, int length) {
    if (length <= 0 || offset < 0 || offset >= reply.size()) return 0;
    length = std::min({length, 8, static_cast<int>(reply.size()) - offset});
    quint64 value = 0;
    for (int i = 0; i < length; ++i) value |= static_cast<quint64>(Byte(reply, offset + i)) << (8 * i);
    if (length < 8 && (value >> (8 * length - 1)) & 1) value |= ~quint64(0) << (8 * length);  // sign
    return static_cast<qint64>(value);
}

int Number(const QByteArray& reply) {
    if (reply.isEmpty() || Byte(reply, 0) == isc_info_truncated || Byte(reply, 0) == isc_info_error) return 0;
    return static_cast<int>(Integer(reply, 3, static_cast<int>(Integer(reply, 1, 2))));
}

int Dialect(const QByteArray& reply) {
    return Byte(reply, 0) == isc_info_db_sql_dialect ? Number(reply) : 1;
}

QByteArray CountedText(const QByteArray& reply, int offset) {
    const int length = Byte(reply, offset);
    return reply.mid(offset + 1, std::min<qsizetype>(length, std::max<qsizetype>(0, reply.size() - offset - 1)));
}

QStringList UserNames(const QByteArray& reply) {
    QStringList names;
    int pos = 0;
    while (pos < reply.size() && Byte(reply, pos) == isc_info_user_names) {
        pos += 3;
        const QByteArray name = CountedText(reply, pos);
        if (pos >= reply.size()) break;
        names << DecodeUtf8OrWindows1252(name);
        pos += 1 + Byte(reply, pos);
    }
    return names;
}

QStringList OperationCounts(const QByteArray& reply) {
    QStringList lines;
    if (Byte(reply, 0) == isc_info_truncated) return lines;
    const int length = std::min(static_cast<int>(Integer(reply, 1, 2)), static_cast<int>(reply.size()) - 3);
    for (int i = 0; i < length / 6; ++i) {
        const qint64 relation = Integer(reply, 3 + 6 * i, 2);
        const qint64 count = Integer(reply, 5 + 6 * i, 4);
        lines << QString::number(relation) + "=" + QString::number(count);
    }
    return lines;
}

}  // namespace PxoInfoReply

TPxoDatabaseInfo::TPxoDatabaseInfo(QObject* AOwner) : QObject(AOwner) {
    EnsureClientLibrary();
}

int TPxoDatabaseInfo::Call(ISC_STATUS ErrCode, bool RaiseError) {
    if (RaiseError && ErrCode > 0) RaiseServerError(FDatabase ? FDatabase->Api() : RequireClientLibrary()->Api());
    return static_cast<int>(ErrCode);
}

QByteArray TPxoDatabaseInfo::Request(char item, int bufferLength) {
    if (!FDatabase) RaiseClientError(24);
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
    TStringList& list = FCounts[item];
    list.Assign(PxoInfoReply::OperationCounts(Request(item, kLongReply)));
    return list;
}
