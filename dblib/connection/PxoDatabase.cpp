/*
 * Builds server parameter blocks from "name=value" lines and manages one attachment: connect,
 * disconnect, create, drop, and the dialect and ODS queries. TPxoDatabase holds the server handle
 * and, while attached, the client library. It also keeps the lists of its transactions and link
 * objects, and notifies them on disconnect and on free. Editing the params marks the block for
 * rebuilding at the next connect; editing them while attached raises client error 16. An idle
 * timer force-closes the connection, and every Call resets it.
 */
#include "PxoDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include "Pxo.h"
#include "PxoBase.h"
#include "PxoDatabaseInfo.h"
#include "PxoLoginValues.h"
#include "PxoParamLines.h"
#include "PxoSQLMonitor.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "TextCodec.h"

namespace {

// Byte writes length 1 and one value byte. Fixed2 and Fixed0 write length 1 and a constant 2 or 0.
// Int32 writes four bytes, low byte first. Text is a counted item. DialectDigit is counted with
// its first character turned from an ASCII digit into a number.
enum class DpbEncoding { Unsupported, Byte, Fixed2, Fixed0, Int32, Text, DialectDigit };

struct DpbEntry {
    const char* name;
    DpbEncoding encoding;
};

using E = DpbEncoding;
// Indexed by parameter code - 1.
constexpr DpbEntry kDpbNames[DatabaseParamCount] = {
    {"cdd_pathname", E::Unsupported},
    {"allocation", E::Unsupported},
    {"journal", E::Unsupported},
    {"page_size", E::Unsupported},
    {"num_buffers", E::Byte},
    {"buffer_length", E::Unsupported},
    {"debug", E::Unsupported},
    {"garbage_collect", E::Unsupported},
    {"verify", E::Byte},
    {"sweep", E::Fixed2},
    {"enable_journal", E::Unsupported},
    {"disable_journal", E::Unsupported},
    {"dbkey_scope", E::Byte},
    {"number_of_users", E::Unsupported},
    {"trace", E::Unsupported},
    {"no_garbage_collect", E::Unsupported},
    {"damaged", E::Byte},
    {"license", E::Text},
    {"sys_user_name", E::Text},
    {"encrypt_key", E::Text},
    {"activate_shadow", E::Fixed0},
    {"sweep_interval", E::Int32},
    {"delete_shadow", E::Fixed0},
    {"force_write", E::Byte},
    {"begin_log", E::Fixed0},
    {"quit_log", E::Fixed0},
    {"no_reserve", E::Byte},
    {"user_name", E::Text},
    {"password", E::Text},
    {"password_enc", E::Text},
    {"sys_user_name_enc", E::Unsupported},
    {"interp", E::Unsupported},
    {"online_dump", E::Unsupported},
    {"old_file_size", E::Unsupported},
    {"old_num_files", E::Unsupported},
    {"old_file", E::Unsupported},
    {"old_start_page", E::Unsupported},
    {"old_start_seqno", E::Unsupported},
    {"old_start_file", E::Unsupported},
    {"drop_walfile", E::Unsupported},
    {"old_dump_id", E::Unsupported},
    {"wal_backup_dir", E::Unsupported},
    {"wal_chkptlen", E::Unsupported},
    {"wal_numbufs", E::Unsupported},
    {"wal_bufsize", E::Unsupported},
    {"wal_grp_cmt_wait", E::Unsupported},
    {"lc_messages", E::Text},
    {"lc_ctype", E::Text},
    {"cache_manager", E::Unsupported},
    {"shutdown", E::Unsupported},
    {"online", E::Unsupported},
    {"shutdown_delay", E::Unsupported},
    {"reserved", E::Unsupported},
    {"overwrite", E::Unsupported},
    {"sec_attach", E::Unsupported},
    {"disable_wal", E::Unsupported},
    {"connect_timeout", E::Unsupported},
    {"dummy_packet_interval", E::Unsupported},
    {"gbak_attach", E::Unsupported},
    {"sql_role_name", E::Text},
    {"set_page_buffers", E::Unsupported},
    {"working_directory", E::Unsupported},
    {"sql_dialect", E::DialectDigit},
    {"set_db_readonly", E::Unsupported},
    {"set_db_sql_dialect", E::Unsupported},
    {"gfix_attach", E::Unsupported},
    {"gstat_attach", E::Unsupported},
    {"set_db_charset", E::Unsupported},
    {"gsec_attach", E::Unsupported},
    {"address_path", E::Unsupported},
};

// The whole trimmed text must parse: " 75 " gives 75, while "75x" raises client error 38.
qint64 ReadInteger(const QString& value) {
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (!ok) RaiseClientError(38);
    return n;
}

// A counted item: the length must fit the one byte that carries it.
void AppendCounted(QByteArray& block, char code, const QByteArray& value) {
    // 255 bytes is the largest length accepted. A longer value raises client error 111 before
    // anything is appended.
    if (value.size() > 255) RaiseClientError(111);
    block.append(code);
    block.append(static_cast<char>(value.size()));
    block.append(value);
}

const QString kDpbPrefix = QStringLiteral("isc_dpb_");

// A user name or a password checked and written as the server is to read it; other texts as they are.
QString LoginText(int code, const QString& value) {
    // The user name is checked and then written through LoginUserName. The password is checked but
    // returned unchanged.
    if (code == isc_dpb_user_name) {
        CheckLoginValues(value, {});
        return LoginUserName(value);
    }
    if (code == isc_dpb_password) CheckLoginValues({}, value);
    return value;
}

}  // namespace

QString DatabaseParamName(int idx) {
    // Indexes are 1-based codes, so 28 gives "user_name". Outside 1..DatabaseParamCount the result
    // is an empty string.
    return idx >= 1 && idx <= DatabaseParamCount ? QString::fromLatin1(kDpbNames[idx - 1].name) : QString();
}

QByteArray BuildDatabaseParamBlock(const QStringList& lines) {
    // The block always starts with the version byte, so no lines give a one-byte block.
    QByteArray block(1, static_cast<char>(isc_dpb_version1));
    for (const QString& line : lines) {
        TParamLine parsed;
        // Lines that ParseParamLine rejects add nothing.
        if (!ParseParamLine(line, kDpbPrefix, parsed)) continue;
        const QString& rawName = parsed.rawName;
        const QString& name = parsed.name;
        const QString& value = parsed.value;

        int code = 0;
        for (int i = 0; i < DatabaseParamCount; ++i)
            if (name == QLatin1String(kDpbNames[i].name)) code = i + 1;
        // An unknown name raises client error 114, with the name as it was written.
        if (code == 0) RaiseClientError(114, {rawName});

        const char c = static_cast<char>(code);
        switch (kDpbNames[code - 1].encoding) {
            case E::Unsupported:
                // A known name that this writer does not encode raises client error 11.
                RaiseClientError(11, {name});
            case E::Byte:
                // Only the low byte is kept: "num_buffers=300" is written as code, 1, 44.
                block.append(c).append('\1').append(static_cast<char>(ReadInteger(value) & 0xFF));
                break;
            case E::Fixed2:
                // The line's value is not read for the fixed encodings.
                block.append(c).append('\1').append('\2');
                break;
            case E::Fixed0:
                block.append(c).append('\1').append('\0');
                break;
            case E::Int32: {
                // The low 32 bits are written least significant first: 1000 becomes E8 03 00 00.
                const auto n = static_cast<quint32>(ReadInteger(value));
                block.append(c).append('\4');
                for (int k = 0; k < 4; ++k) block.append(static_cast<char>((n >> (8 * k)) & 0xFF));
                break;
            }
            case E::Text:
                AppendCounted(block, c, LoginText(code, value).toUtf8());
                break;
            case E::DialectDigit: {
                QByteArray bytes = value.toUtf8();
                // "3" becomes the byte 3. An empty value gives a zero-length item.
                if (!bytes.isEmpty()) bytes[0] = static_cast<char>(bytes[0] - '0');
                AppendCounted(block, c, bytes);
                break;
            }
        }
    }
    return block;
}

// When a name appears more than once, the last matching line wins; with no match the result is
// empty.
QString DatabaseParamValue(const QStringList& lines, const QString& name) {
    QString value;
    TParamLine parsed;
    for (const QString& line : lines)
        if (ParseParamLine(line, kDpbPrefix, parsed) && parsed.name == name) value = parsed.value;
    return value;
}

TPxoDatabase::TPxoDatabase(QObject* AOwner)
    : TCustomConnection(AOwner),
      FCodec(TextCodec::ForCharSet("")),
      FIdleTimer([this] { return Connected(); },
                 [this] {
                     // The timer runs its action only while its first callback reports Connected.
                     // The action force-closes and then calls OnIdleTimer.
                     ForceClose();
                     if (OnIdleTimer) OnIdleTimer(this);
                 }) {
    SetClientLibraryName(QString());
    EnsureClientLibrary();
    FParams.OnChanging = [this] {
        if (FHandle) RaiseClientError(16);
    };
    // Each change makes the next DoConnect rebuild FDPB from the lines.
    FParams.OnChange = [this] { FParamsChanged = true; };
    FInternalTransaction = std::make_unique<TPxoTransaction>();
    // The internal transaction names this database as its default, yet FindDefaultTransaction
    // never returns it.
    FInternalTransaction->SetDefaultDatabase(this);
    FConstructed = true;
}

TPxoDatabase::~TPxoDatabase() {
    if (!FConstructed) return;
    // The timer stops first so it cannot fire during teardown. After the close, each link's
    // NotifyDatabaseFree makes it leave this database and its transaction, and only then is the
    // internal transaction released and the rest unlinked.
    FIdleTimer.Stop();
    if (FHandle) ForceClose();
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyDatabaseFree(); }, true);
    FInternalTransaction.reset();
    RemoveTransactions();
}

void TPxoDatabase::SetDatabaseName(const QString& Value) {
    // An unchanged name returns before CheckInactive, so re-setting it while attached does not
    // raise.
    if (Value == FDatabaseName) return;
    CheckInactive();
    FDatabaseName = Value;
}

void TPxoDatabase::SetLibraryName(const QString& Value) {
    FLibraryName = Value;
    // An open attachment is force-closed before the client library is reloaded.
    if (Connected()) ForceClose();
    ReloadClientLibrary(Value);
    EnsureClientLibrary();
}

void TPxoDatabase::SetClientLib(TPxoClientLib Value) {
    // clAutoDetect is stored as clFBClient. Without OnClientLibChange only the field changes and
    // no library is loaded; the callback may change the library or abort.
    FClientLib = Value == TPxoClientLib::clAutoDetect ? TPxoClientLib::clFBClient : Value;
    if (!OnClientLibChange) return;
    TPxoClientLib lib = FClientLib;
    bool abort = false;
    OnClientLibChange(lib, abort);
    if (!abort) SetLibraryName(QCoreApplication::applicationDirPath() + "/" + ClientLibFileName(lib));
}

void TPxoDatabase::SetSQLDialect(int Value) {
    // A dialect below 1 raises client error 87. While attached, the dialect may not exceed the
    // database's; offline any value from 1 up is kept, and DoConnect lowers it later.
    if (Value < 1 || (FHandle && Value > FDBSQLDialect)) RaiseClientError(87);
    FSQLDialect = Value;
}

void TPxoDatabase::SetDefaultTransaction(TPxoTransaction* Value) {
    // The old default is dropped from the list only when it does not itself default to this
    // database.
    if (FDefaultTransaction && FDefaultTransaction != Value && FDefaultTransaction->DefaultDatabase() != this)
        RemoveTransaction(FindTransaction(FDefaultTransaction));
    if (Value && Value != FDefaultTransaction) {
        AddTransaction(Value);
        Value->AddDatabase(this);
    }
    FDefaultTransaction = Value;
}

void TPxoDatabase::SetHandle(isc_db_handle Value) {
    // A shared handle is force-closed without a detach, since CloseConnection skips detach for
    // shared handles. A handle of this object's own must already be closed, or client error 16 is
    // raised.
    if (FHandleIsShared)
        ForceClose();
    else
        CheckInactive();
    FHandle = Value;
    FHandleIsShared = Value != 0;
    FODSMajorVersion = 0;  // another attachment's
    ForgetCatalogFacts();
    // The library is pinned so Api() keeps using it for this handle.
    if (Value) FLibrary = RequireClientLibrary();
}

int TPxoDatabase::ODSMajorVersion() {
    // 0 means not yet known. It is asked for at most once per attachment, unless a reply gives 0.
    if (FODSMajorVersion == 0 && Connected()) {
        const char item = isc_info_ods_version;
        QByteArray reply(64, '\0');
        Call(Api().isc_database_info(ThreadStatusVector(), &FHandle, 1, &item, static_cast<short>(reply.size()),
                                     reply.data()),
             true);
        FODSMajorVersion = PxoInfoReply::Number(reply);
    }
    return FODSMajorVersion;
}

int TPxoDatabase::SQLObjectCount() const {
    return FSQLObjects.Count();
}

int TPxoDatabase::TransactionCount() const {
    return FTransactions.Count();
}

QString TPxoDatabase::DBParamByDPB(int Idx) const {
    return ParamLineValue(FParams, DatabaseParamName(Idx));  // no name, no line, out of range
}

void TPxoDatabase::SetDBParamByDPB(int Idx, const QString& Value) {
    // Out-of-range indexes are ignored without an error.
    if (Idx < 1 || Idx > DatabaseParamCount) return;
    SetParamLine(FParams, DatabaseParamName(Idx), Value);
}

int TPxoDatabase::IndexOfDBConst(const QString& Name) const {
    return IndexOfParamLine(FParams, Name);
}

const TPxoClientApi& TPxoDatabase::Api() const {
    if (FLibrary) return FLibrary->Api();
    return RequireClientLibrary()->Api();
}

int TPxoDatabase::Call(ISC_STATUS ErrCode, bool RaiseError) {
    // Failing calls also reset the idle timer. A positive status raises only when RaiseError is
    // set.
    FIdleTimer.Touch();
    if (RaiseError && ErrCode > 0) RaiseServerError(Api());
    return static_cast<int>(ErrCode);
}

void TPxoDatabase::CheckActive() {
    // A connection flagged as streamed but not yet connected runs Loaded before the handle is
    // checked.
    if (FStreamedConnected && !Connected()) Loaded();
    if (!FHandle) RaiseClientError(15);
}

void TPxoDatabase::CheckInactive() {
    if (FHandle) RaiseClientError(16);
}

void TPxoDatabase::CheckDatabaseName() {
    if (FDatabaseName.isEmpty()) RaiseClientError(17);
}

void TPxoDatabase::DoConnect() {
    if (BeforeConnect) BeforeConnect(this);
    CheckInactive();
    CheckDatabaseName();
    // Without a login prompt, a held password is dropped and the block is rebuilt, so it is not
    // sent.
    if (!LoginPrompt() && !FHiddenPassword.isEmpty()) {
        FHiddenPassword.clear();
        FParamsChanged = true;
    }
    // A cancelled or unavailable login raises client error 10.
    if (LoginPrompt() && !PromptLogin()) RaiseClientError(10);
    if (FParamsChanged) {
        QStringList lines = FParams.Lines();
        // The held password goes only into this copy of the lines for the block; FParams never
        // gets it back.
        if (LoginPrompt() && !FHiddenPassword.isEmpty()) lines.append("password=" + FHiddenPassword);
        FDPB = BuildDatabaseParamBlock(lines);
        FParamsChanged = false;
    }

    std::shared_ptr<TPxoClientLibrary> library = RequireClientLibrary();
    const QByteArray name = FDatabaseName.toUtf8();
    ISC_STATUS* status = ThreadStatusVector();
    ForgetCatalogFacts();
    // The library is stored in FLibrary only after the attach succeeds. A failure clears the
    // handle and raises with the library that was tried.
    if (library->Api().isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &FHandle,
                                           static_cast<short>(FDPB.size()), FDPB.constData()) > 0) {
        FHandle = 0;
        RaiseServerError(library->Api());
    }
    FLibrary = std::move(library);
    // With no lc_ctype line, the codec for an empty character set is chosen again.
    FCodec = TextCodec::ForCharSet(DatabaseParamValue(FParams.Lines(), "lc_ctype"));
    FIdleTimer.Touch();

    ReadDialect();
    // A request above the database's dialect is lowered: dialect 3 on a dialect-1 database becomes
    // 1, with a warning.
    if (FDBSQLDialect < FSQLDialect) {
        FSQLDialect = FDBSQLDialect;
        if (OnDialectDowngradeWarning) OnDialectDowngradeWarning(this);
    }
    if (AfterConnect) AfterConnect(this);
    if (auto hook = AcquireMonitorHook()) hook->DBConnect(objectName(), TraceFlags);
    // An auto-commit default transaction is started only after AfterConnect and the monitor hook.
    if (FDefaultTransaction && FDefaultTransaction->AutoCommit && !FDefaultTransaction->Active())
        FDefaultTransaction->StartTransaction();
}

void TPxoDatabase::ReadDialect() {
    // The ODS in the same request: each dataset opened asks for it.
    const char items[] = {isc_info_db_sql_dialect, isc_info_ods_version};
    QByteArray reply(512, '\0');
    Call(Api().isc_database_info(ThreadStatusVector(), &FHandle, sizeof items, items, static_cast<short>(reply.size()),
                                 reply.data()),
         true);
    FDBSQLDialect = PxoInfoReply::Dialect(reply);  // 1 from a server that does not know the item
    QByteArray ods;
    // When the ODS item is missing, 0 is stored, so ODSMajorVersion asks again later.
    FODSMajorVersion =
        PxoInfoReply::FindItem(reply, isc_info_ods_version, ods) ? static_cast<int>(PxoInfoReply::Integer(ods)) : 0;
}

void TPxoDatabase::DoDisconnect() {
    if (Connected()) CloseConnection(false);
    // After a disconnect, the database dialect reads 3 until the next ReadDialect.
    FDBSQLDialect = 3;
}

void TPxoDatabase::ForceClose() {
    if (Connected()) CloseConnection(true);
}

void TPxoDatabase::CloseConnection(bool Force) {
    CheckActive();
    // Force skips both user callbacks, ends transactions and notifies links whatever they raise,
    // and ignores a failed detach.
    if (!Force && BeforeDisconnect) BeforeDisconnect(this);
    FTransactions.ForEach(
        [](TPxoTransaction* tr) {
            // Each active transaction ends by its default action before any link hears of the
            // disconnect.
            if (tr->Active()) tr->EndByDefaultAction(true);
        },
        Force);
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyBeforeDatabaseDisconnect(); }, Force);
    if (!FHandleIsShared) {
        const ISC_STATUS result = Api().isc_detach_database(ThreadStatusVector(), &FHandle);
        Call(result, false);
        // A failed detach without Force raises here, before the handle and library below are
        // cleared.
        if (result > 0 && !Force) RaiseServerError(Api());
    }
    FHandle = 0;
    FHandleIsShared = false;
    FODSMajorVersion = 0;
    ForgetCatalogFacts();
    FLibrary.reset();
    if (auto hook = AcquireMonitorHook()) hook->DBDisconnect(objectName(), TraceFlags);
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyAfterDatabaseDisconnect(); });
    if (!Force && AfterDisconnect) AfterDisconnect(this);
}

void TPxoDatabase::CreateDatabase() {
    CheckInactive();
    // The params text is appended as the clauses of the CREATE DATABASE statement. FHandle
    // receives the new attachment, with a zero transaction handle.
    const QByteArray statement = ("CREATE DATABASE " + QuotedLiteral(FDatabaseName) + " " + FParams.Text()).toUtf8();
    std::shared_ptr<TPxoClientLibrary> library = RequireClientLibrary();
    isc_tr_handle transaction = 0;
    if (library->Api().isc_dsql_execute_immediate(ThreadStatusVector(), &FHandle, &transaction, 0,
                                                  statement.constData(), static_cast<unsigned short>(FSQLDialect),
                                                  nullptr) > 0) {
        FHandle = 0;
        RaiseServerError(library->Api());
    }
    FLibrary = std::move(library);
}

void TPxoDatabase::DropDatabase() {
    CheckActive();
    // Statements let go of their server handles while the attachment still exists.
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyBeforeDatabaseDisconnect(); });
    Call(Api().isc_drop_database(ThreadStatusVector(), &FHandle), true);
    FHandle = 0;
    // The server ended the transactions with the database; only their handles remain.
    FTransactions.ForEach([](TPxoTransaction* tr) {
        // Only transactions whose sole database was this one lose their handle; those spanning
        // several databases keep theirs.
        if (tr->Active() && tr->DatabaseCount() == 1) tr->FHandle = 0;
    });
    FLibrary.reset();
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyAfterDatabaseDisconnect(); });
}

void TPxoDatabase::CloseDataSets() {
    DataSets().ForEach([](TConnectionClient* client) { client->CloseClient(); });
}

int TPxoDatabase::AddTransaction(TPxoTransaction* TR) {
    // A transaction already in the list is not added twice, and -1 is returned.
    if (FindTransaction(TR) >= 0) return -1;
    return FTransactions.Add(TR);
}

int TPxoDatabase::FindTransaction(TPxoTransaction* TR) const {
    return FTransactions.IndexOf(TR);
}

void TPxoDatabase::RemoveTransaction(int Idx) {
    // Take returns null for an index such as FindTransaction's -1, so removing an unknown
    // transaction does nothing.
    TPxoTransaction* tr = FTransactions.Take(Idx);
    if (!tr) return;
    // The transaction also forgets this database, and a removed default is cleared.
    tr->RemoveDatabase(tr->FindDatabase(this));
    if (tr == FDefaultTransaction) FDefaultTransaction = nullptr;
}

void TPxoDatabase::RemoveTransactions() {
    FTransactions.ForEach([this](TPxoTransaction* tr) { RemoveTransaction(FindTransaction(tr)); });
}

TPxoTransaction* TPxoDatabase::FindDefaultTransaction() const {
    if (FDefaultTransaction) return FDefaultTransaction;
    return FTransactions.Find([this](const TPxoTransaction* tr) {
        return tr->DefaultDatabase() == this && tr != FInternalTransaction.get();
    });
}

int TPxoDatabase::LinkObject(TPxoBase* Obj) {
    // An owner that is a TConnectionClient is registered as a client. The returned list index is
    // what the link stores for UnlinkObject.
    if (auto* client = dynamic_cast<TConnectionClient*>(Obj->Owner())) RegisterClient(client);
    return FSQLObjects.Add(Obj);
}

void TPxoDatabase::UnlinkObject(int Idx) {
    TPxoBase* link = FSQLObjects.Take(Idx);
    if (!link) return;
    // The link's fields are cleared here through friendship, so the link needs no call of its own
    // to forget this database.
    link->FDatabase = nullptr;
    link->FIndexInDatabase = -1;
    if (auto* client = dynamic_cast<TConnectionClient*>(link->Owner())) UnRegisterClient(client);
}

bool TPxoDatabase::PromptLogin() {
    if (OnLogin) {
        TStringList copy(FParams.Lines());
        // OnLogin edits a copy of the lines. The copy is then written back, and any password line
        // is moved into FHiddenPassword.
        OnLogin(this, copy);
        FParams.Assign(copy.Lines());
        SeparatePassword();
        return true;
    }
    const int userLine = IndexOfDBConst("user_name");
    const int passwordLine = IndexOfDBConst("password");
    const auto valueOf = [this](int line) {
        // The value is the text after the first '=' of the found line.
        return line < 0 ? QString() : FParams[line].mid(FParams[line].indexOf('=') + 1);
    };
    QString user = valueOf(userLine);
    const QString storedPassword = valueOf(passwordLine);
    QString password = storedPassword;
    const TLoginDialog dialog = LoginDialogHook().Current();
    if (!dialog || !dialog({"Database Login", "Database:", FDatabaseName}, user, password)) return false;
    WriteParamLine(FParams, "user_name", user);
    // An unchanged password stays in the params, and nothing is held apart.
    if (password == storedPassword) {
        FHiddenPassword.clear();
    } else {
        // The password typed in the dialog is the one to attach with, so the stored
        // line goes and the typed one is held.
        if (passwordLine >= 0) FParams.Delete(passwordLine);
        FHiddenPassword = password;
    }
    return true;
}

void TPxoDatabase::SeparatePassword() {
    for (int i = 0; i < FParams.Count(); ++i) {
        const QString& line = FParams[i];
        const qsizetype eq = line.indexOf('=');
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        // The first line whose name begins with "password", which includes "password_enc", is
        // moved out of the params. A line without '=' holds an empty password.
        if (name.startsWith("password")) {
            FHiddenPassword = eq < 0 ? QString() : line.mid(eq + 1);
            FParams.Delete(i);
            return;
        }
    }
}

void TPxoDatabase::Loaded() {
    // When streamed state is not allowed, every streamed flag is cleared, so nothing below
    // reconnects or starts.
    if (!AllowStreamedConnected) {
        FStreamedConnected = false;
        FTransactions.ForEach([](TPxoTransaction* tr) { tr->FStreamedActive = false; });
    }
    // The flag is read before the base class's Loaded runs.
    const bool streamed = FStreamedConnected;
    TCustomConnection::Loaded();
    if (!streamed || !Connected()) return;
    FTransactions.ForEach([](TPxoTransaction* tr) {
        // Each flag is cleared before its start, so a later Loaded does not start the transaction
        // again.
        if (tr->FStreamedActive && !tr->Active()) {
            tr->FStreamedActive = false;
            tr->StartTransaction();
        }
    });
    if (FDefaultTransaction && FDefaultTransaction->FStreamedActive && !FDefaultTransaction->Active()) {
        FDefaultTransaction->FStreamedActive = false;
        FDefaultTransaction->StartTransaction();
    }
}
