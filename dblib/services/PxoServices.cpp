/*
 * Drives the services manager. The custom service attaches with a parameter block built from
 * name=value lines, detaches, and queries through one output buffer. The control service builds a
 * start block item by item and starts the action. The query service reads the running action's
 * output line by line or chunk by chunk. Attach must come before any start or query, and a failed
 * start or query drops the attachment through RaiseServiceError.
 */
#include "PxoServices.h"

#include <algorithm>
#include <utility>

#include "FormatSettings.h"
#include "PxoIntf.h"
#include "PxoLoginValues.h"
#include "PxoParamLines.h"
#include "PxoSQLMonitor.h"
#include "PxoServiceReply.h"
#include "TextCodec.h"

namespace {

// Pairs a parameter's name, without its prefix, with its block code; the table's order fixes the
// 1-based indexes used by GetServiceParamBySPB.
struct SpbEntry {
    const char* name;
    quint8 code;
};

// Indexed by parameter number - 1.
constexpr SpbEntry kSpbNames[ServiceParamCount] = {
    {"user_name", isc_spb_user_name},
    {"sys_user_name", isc_spb_sys_user_name},
    {"sys_user_name_enc", isc_spb_sys_user_name_enc},
    {"password", isc_spb_password},
    {"password_enc", isc_spb_password_enc},
    {"command_line", isc_spb_command_line},
    {"db_name", isc_spb_dbname},
    {"verbose", isc_spb_verbose},
    {"options", isc_spb_options},
    {"connect_timeout", isc_spb_connect_timeout},
    {"dummy_packet_interval", isc_spb_dummy_packet_interval},
    {"sql_role_name", isc_spb_sql_role_name},
};
// Positions of user_name and password in kSpbNames, counted from 1.
constexpr int kUserNameParam = 1;
constexpr int kPasswordParam = 4;

constexpr quint16 kMaxReplyBuffer = 65535;  // the query call's buffer length is 16-bit

// Writes the low size bytes of value, lowest first: 0x01020304 with size 4 gives 04 03 02 01.
void AppendLittleEndian(QByteArray& block, quint64 value, int size) {
    for (int i = 0; i < size; ++i) block.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QString ServiceParamName(int idx) {
    return idx >= 1 && idx <= ServiceParamCount ? QString::fromLatin1(kSpbNames[idx - 1].name) : QString();
}

QByteArray BuildServiceParamBlock(const QStringList& lines) {
    QByteArray block;
    // Every block starts with the version pair, even when no line yields an item.
    block.append(static_cast<char>(isc_spb_version)).append(static_cast<char>(isc_spb_current_version));
    TParamLine parsed;
    for (const QString& line : lines) {
        // Lines that do not parse as parameters are skipped rather than refused.
        if (!ParseParamLine(line, QStringLiteral("isc_spb_"), parsed)) continue;
        const auto entry = std::find_if(std::begin(kSpbNames), std::end(kSpbNames),
                                        [&](const SpbEntry& e) { return parsed.name == QLatin1String(e.name); });
        if (entry == std::end(kSpbNames)) RaiseClientError(89);
        // Names in the table other than user_name and password are known but refused with 88.
        if (entry->code != isc_spb_user_name && entry->code != isc_spb_password) RaiseClientError(88);
        const bool user = entry->code == isc_spb_user_name;
        CheckLoginValues(user ? parsed.value : QString(), user ? QString() : parsed.value);
        const QByteArray value = (user ? LoginUserName(parsed.value) : parsed.value).toUtf8();
        // The length goes into one byte, so 255 bytes is the limit; password=abc gives the code, 3
        // and the three bytes.
        if (value.size() > 255) RaiseClientError(111);
        block.append(static_cast<char>(entry->code)).append(static_cast<char>(value.size())).append(value);
    }
    return block;
}

// --- TPxoCustomService

TPxoCustomService::TPxoCustomService(QObject* AOwner) : QObject(AOwner) {
    EnsureClientLibrary();
    // Any edit of Params marks the block stale, so the next Attach rebuilds it.
    FParams.OnChange = [this] { FParamsChanged = true; };
}

TPxoCustomService::~TPxoCustomService() {
    // Errors on detach are swallowed so that destruction never throws.
    if (!FHandle) return;
    try {
        Detach();
    } catch (...) {
    }
}

void TPxoCustomService::SetActive(bool Value) {
    if (Value == Active()) return;
    if (Value)
        Attach();
    else
        Detach();
}

void TPxoCustomService::SetProtocol(TProtocol Value) {
    if (Value == FProtocol) return;
    CheckInactive();
    FProtocol = Value;
    if (Value == TProtocol::Local) FServerName.clear();
}

void TPxoCustomService::SetServerName(const QString& Value) {
    if (Value == FServerName) return;
    CheckInactive();
    FServerName = Value;
}

QString TPxoCustomService::GetServiceParamBySPB(int Idx) const {
    return ParamLineValue(FParams, ServiceParamName(Idx));  // no name, no line, out of range
}

void TPxoCustomService::SetServiceParamBySPB(int Idx, const QString& Value) {
    if (Idx < 1 || Idx > ServiceParamCount) return;
    SetParamLine(FParams, ServiceParamName(Idx), Value);
}

void TPxoCustomService::CheckActive() const {
    if (!FHandle) RaiseClientError(90);
}

void TPxoCustomService::CheckInactive() const {
    if (FHandle) RaiseClientError(91);
}

const TPxoClientApi& TPxoCustomService::Api() const {
    // The library bound at attach wins; before any attach the process-wide library is used.
    if (FLibrary) return FLibrary->Api();
    return RequireClientLibrary()->Api();
}

bool TPxoCustomService::Login() {
    if (OnLogin) {
        // The handler edits a copy, which then replaces Params; with a handler the login always
        // counts as accepted.
        TStringList copy(FParams.Lines());
        OnLogin(this, copy);
        FParams.Assign(copy.Lines());
        return true;
    }
    QString user = GetServiceParamBySPB(kUserNameParam);
    QString password = GetServiceParamBySPB(kPasswordParam);
    // The connections' dialog, with the server in place of the database.
    const TLoginDialog dialog = LoginDialogHook().Current();
    // No dialog hook, or a cancelled dialog, refuses the login, which Attach turns into client
    // error 10.
    if (!dialog || !dialog({"Firebird Server Login", "Server Name: ", FServerName}, user, password)) return false;
    // The typed values stand as they were typed, an empty password included.
    WriteParamLine(FParams, ServiceParamName(kUserNameParam), user);
    WriteParamLine(FParams, ServiceParamName(kPasswordParam), password);
    return true;
}

void TPxoCustomService::Attach() {
    CheckInactive();
    if (FServerName.isEmpty() && FProtocol != TProtocol::Local) RaiseClientError(92);
    if (LoginPrompt && !Login()) RaiseClientError(10);
    // The block is rebuilt only after Params changed, so repeated attaches reuse FSPB.
    if (FParamsChanged) {
        FSPB = BuildServiceParamBlock(FParams.Lines());
        FParamsChanged = false;
    }
    QString name;
    switch (FProtocol) {
        case TProtocol::TCP:
            // A server named db1 gives db1:service_mgr over TCP and \\db1\service_mgr over a named
            // pipe.
            name = FServerName + ":service_mgr";
            break;
        case TProtocol::SPX:
            name = FServerName + "@service_mgr";
            break;
        case TProtocol::NamedPipe:
            name = "\\\\" + FServerName + "\\service_mgr";
            break;
        case TProtocol::Local:
            name = "service_mgr";
            break;
    }
    // The named library becomes the process-wide choice; the service keeps the binding it
    // attached with, and connections keep theirs.
    if (!FLibraryName.isEmpty()) ReloadClientLibrary(FLibraryName);
    std::shared_ptr<TPxoClientLibrary> library = RequireClientLibrary();
    const QByteArray serviceName = name.toUtf8();
    if (library->Api().isc_service_attach(ThreadStatusVector(), static_cast<unsigned short>(serviceName.size()),
                                          serviceName.constData(), &FHandle, static_cast<unsigned short>(FSPB.size()),
                                          FSPB.constData()) > 0) {
        // The handle is reset after a refused attach so Active stays false, and the library is
        // kept only on success.
        FHandle = 0;
        RaiseServerError(library->Api());
    }
    FLibrary = std::move(library);
    if (OnAttach) OnAttach(this);
    Trace(&TPxoSQLMonitorHook::ServiceAttach);
}

void TPxoCustomService::Detach() {
    CheckActive();
    // The library is moved out first, so the service is unbound and the handle zero even when the
    // detach call fails.
    const std::shared_ptr<TPxoClientLibrary> library = std::move(FLibrary);
    const ISC_STATUS result = library->Api().isc_service_detach(ThreadStatusVector(), &FHandle);
    FHandle = 0;
    if (result > 0) RaiseServerError(library->Api());
    Trace(&TPxoSQLMonitorHook::ServiceDetach);
}

void TPxoCustomService::Trace(void (TPxoSQLMonitorHook::*Step)(const QString&, TTraceFlags)) {
    // Nothing is traced unless tfService is among the service's flags, and nothing when no hook is
    // present.
    if (!(TraceFlags & TraceFlagBit(tfService))) return;
    if (auto hook = AcquireMonitorHook()) (hook.get()->*Step)(objectName(), TraceFlags);
}

void TPxoCustomService::RaiseServiceError() {
    const std::shared_ptr<TPxoClientLibrary> library = std::move(FLibrary);
    try {
        // RaiseServerError runs before the detach, and the detach writes to its own status vector,
        // so the error being raised is the failed call's.
        RaiseServerError(library->Api());
    } catch (...) {
        // The server still holds the attachment after a refused call: let go of it quietly.
        ISC_STATUS_ARRAY quiet{};
        library->Api().isc_service_detach(quiet, &FHandle);
        FHandle = 0;
        throw;
    }
}

const QByteArray& TPxoCustomService::Query(const QByteArray& Request, const QByteArray& Send) {
    if (Request.isEmpty()) RaiseClientError(93);
    CheckActive();
    // The size is clamped to the 16-bit length the call takes: 100000 becomes 65535 and 0 becomes
    // 1.
    FOutputBuffer.resize(std::clamp<int>(FBufferSize, 1, kMaxReplyBuffer));
    if (Api().isc_service_query(ThreadStatusVector(), &FHandle, nullptr, static_cast<unsigned short>(Send.size()),
                                Send.isEmpty() ? nullptr : Send.constData(),
                                static_cast<unsigned short>(Request.size()), Request.constData(),
                                static_cast<unsigned short>(FOutputBuffer.size()), FOutputBuffer.data()) > 0)
        RaiseServiceError();
    Trace(&TPxoSQLMonitorHook::ServiceQuery);
    // The returned buffer is reused by the next query, so callers read it before asking again.
    return FOutputBuffer;
}

// --- TPxoControlService

bool TPxoControlService::IsServiceRunning() {
    TPxoServiceReply reply(Query(QByteArray(1, isc_info_svc_running)));
    if (reply.Byte() != isc_info_svc_running) RaiseClientError(95);
    // The running item is followed by a 4-byte flag; only 1 counts as running.
    return reply.Integer(4) == 1;
}

void TPxoControlService::ServiceStart() {
    CheckActive();
    FStartParams.clear();  // nothing of a build that failed half-way is sent
    BuildStartParams();
    StartService();
}

void TPxoControlService::StartAction(quint8 Action) {
    // Replaces whatever the block held, so each build starts from its action byte.
    FStartParams = QByteArray(1, static_cast<char>(Action));
}

void TPxoControlService::StartByte(quint8 Code) {
    FStartParams.append(static_cast<char>(Code));
}

void TPxoControlService::StartInteger(quint8 Code, qint32 Value) {
    StartByte(Code);
    // Negative values go out in two's complement, -1 as FF FF FF FF.
    AppendLittleEndian(FStartParams, static_cast<quint32>(Value), 4);
}

void TPxoControlService::StartInteger64(quint8 Code, qint64 Value) {
    StartByte(Code);
    AppendLittleEndian(FStartParams, static_cast<quint64>(Value), 8);
}

void TPxoControlService::StartText(quint8 Code, const QString& Value) {
    // Empty text is never sent, which is how unset fields stay out of the block.
    if (Value.isEmpty()) return;
    const QByteArray bytes = Value.toUtf8();
    if (bytes.size() > 0xFFFF) RaiseClientError(94);
    StartByte(Code);
    AppendLittleEndian(FStartParams, static_cast<quint64>(bytes.size()), 2);
    FStartParams.append(bytes);
}

void TPxoControlService::StartFileItems(const TStringList& Lines, quint8 NameCode, quint8 LengthCode) {
    for (const QString& line : Lines.Lines()) {
        // Lines of only blanks are skipped, but other lines go out untrimmed.
        if (line.trimmed().isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            StartText(NameCode, line);
            continue;
        }
        StartText(NameCode, line.left(eq));
        // Splits at the first '=': a.fbk=2048 gives the text a.fbk and the integer 2048.
        StartInteger(LengthCode, StrToInt(line.mid(eq + 1)));
    }
}

void TPxoControlService::StartService() {
    // Taking the block out empties it even when the start fails, so nothing carries into the next
    // build.
    const QByteArray block = std::exchange(FStartParams, QByteArray());
    if (block.isEmpty() || block.size() > 0xFFFF) RaiseClientError(94);
    if (Api().isc_service_start(ThreadStatusVector(), HandleAddress(), nullptr,
                                static_cast<unsigned short>(block.size()), block.constData()) > 0)
        RaiseServiceError();
    Trace(&TPxoSQLMonitorHook::ServiceStart);
}

QByteArray TPxoControlService::QueryData(char Item) {
    QByteArray data;
    for (;;) {
        // Each round is one query for the item; parts are appended until one comes back empty,
        // whichever end marker it carries.
        TPxoServiceReply reply(Query(QByteArray(1, Item)));
        if (reply.Byte() != static_cast<quint8>(Item)) RaiseClientError(95);
        const QByteArray part = reply.Text();
        const quint8 marker = reply.Byte();
        if (marker != isc_info_end && marker != isc_info_truncated) RaiseClientError(95);
        if (part.isEmpty()) return data;
        data += part;
    }
}

// --- TPxoControlAndQueryService

void TPxoControlAndQueryService::SetAction(int Value) {
    FAction = Value;
    // A new action restarts reading, so output can be read again after the previous action's end.
    FEof = false;
}

QString TPxoControlAndQueryService::GetNextLine() {
    // Once the end was seen, no further query is made.
    if (FEof) return QString();
    if (FAction == 0) RaiseClientError(93);
    TPxoServiceReply reply(Query(QByteArray(1, isc_info_svc_line)));
    if (reply.Byte() != isc_info_svc_line) RaiseClientError(95);
    const QByteArray line = reply.Text();
    // A line reply must end right after the line with the end marker; anything else is 95.
    if (reply.Byte() != isc_info_end) RaiseClientError(95);
    if (line.isEmpty()) FEof = true;
    return DecodeUtf8OrWindows1252(line);
}

QByteArray TPxoControlAndQueryService::GetNextChunk() {
    if (FEof) return QByteArray();
    if (FAction == 0) RaiseClientError(93);
    QByteArray send;
    if (QueryTimeout > 0) {
        // The send block is the timeout item, its 2-byte length 4 and the seconds: 5 gives the
        // item, 04 00, then 05 00 00 00.
        send.append(static_cast<char>(isc_info_svc_timeout));
        AppendLittleEndian(send, 4, 2);
        AppendLittleEndian(send, static_cast<quint32>(QueryTimeout), 4);
    }
    TPxoServiceReply reply(Query(QByteArray(1, isc_info_svc_to_eof), send));
    if (reply.Byte() != isc_info_svc_to_eof) RaiseClientError(95);
    const QByteArray chunk = reply.Text();
    const quint8 marker = reply.Byte();
    // The wait ran out while the service works on: what came so far, and more to come.
    if (marker == isc_info_svc_timeout) return chunk;
    if (marker != isc_info_end && marker != isc_info_truncated) RaiseClientError(95);
    // Firebird marks every part that fills the buffer as the end too; only an empty part is.
    if (chunk.isEmpty()) FEof = true;
    return chunk;
}
