/*
 * Starts and ends a server transaction that may span several attached databases. The parameter
 * lines are compiled into a transaction parameter block only after they change. StartTransaction
 * opens any database loaded as connected, then starts one transaction over every listed database
 * with that shared block. Every end passes through FinishTransaction, which forgets the databases'
 * kept catalog facts and then either keeps the handle (retaining) or calls EndTransaction, which
 * notifies linked SQL objects before and after the end and deals with shared handles and forced
 * ends. Databases and SQL objects sit in slot lists, so their indices stay fixed and walks survive
 * items unlinking.
 */
#include "PxoTransaction.h"

#include <algorithm>
#include <cstring>

#include "Pxo.h"
#include "PxoBase.h"
#include "PxoDatabase.h"
#include "PxoSQLMonitor.h"
#include "Scoped.h"

namespace {

// How a parameter's value is written after its code byte; a name marked Unsupported is refused
// with client error 13.
enum class TpbContent { Code, CodeAndTable, CodeAndSeconds, Unsupported };

struct TpbEntry {
    const char* name;
    TpbContent content;
};

// Indexed by parameter code - 1.
constexpr TpbEntry kTpbNames[TransactionParamCount] = {
    {"consistency", TpbContent::Code},
    {"concurrency", TpbContent::Code},
    {"shared", TpbContent::Code},
    {"protected", TpbContent::Code},
    {"exclusive", TpbContent::Code},
    {"wait", TpbContent::Code},
    {"nowait", TpbContent::Code},
    {"read", TpbContent::Code},
    {"write", TpbContent::Code},
    {"lock_read", TpbContent::CodeAndTable},
    {"lock_write", TpbContent::CodeAndTable},
    {"verb_time", TpbContent::Unsupported},
    {"commit_time", TpbContent::Unsupported},
    {"ignore_limbo", TpbContent::Code},
    {"read_committed", TpbContent::Code},
    {"autocommit", TpbContent::Unsupported},
    {"rec_version", TpbContent::Code},
    {"no_rec_version", TpbContent::Code},
    {"restart_requests", TpbContent::Unsupported},
    {"no_auto_undo", TpbContent::Unsupported},
    {"lock_timeout", TpbContent::CodeAndSeconds},
};

// One element of isc_start_multiple's array, in the client's native layout.
struct TransactionElement {
    // The field order and types must match the element layout isc_start_multiple reads; there is
    // one element per database.
    isc_db_handle* database;
    int tpbLength;
    const char* tpb;
};

using TTraceStep = void (TPxoSQLMonitorHook::*)(const QString&, std::optional<TTraceFlags>);

// Reports a step to the trace hook with the flags of the transaction's default database.
void Trace(const TPxoTransaction& tr, TTraceStep step) {
    if (auto hook = AcquireMonitorHook()) {
        // Without a default database the trace flags are left unset rather than borrowed from
        // another listed database.
        const TPxoDatabase* db = tr.DefaultDatabase();
        (hook.get()->*step)(tr.objectName(), db ? std::optional(db->TraceFlags) : std::nullopt);
    }
}

}  // namespace

QByteArray BuildTransactionParamBlock(const QStringList& lines) {
    // An empty list yields an empty block, without even the version byte. Blank lines in a
    // non-empty list are skipped.
    if (lines.isEmpty()) return QByteArray();
    QByteArray block(1, static_cast<char>(isc_tpb_version3));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        const QString rawName = eq < 0 ? line : line.left(eq);
        QString name = rawName.toLower();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        // Names match case-insensitively, with or without the isc_tpb_ prefix.
        if (name.startsWith("isc_tpb_")) name.remove(0, 8);

        int code = 0;
        for (int i = 0; i < TransactionParamCount; ++i)
            if (name == QLatin1String(kTpbNames[i].name)) code = i + 1;
        // Error 115 reports the name as it was written, before lowering and prefix removal.
        if (code == 0) RaiseClientError(115, {rawName});

        switch (kTpbNames[code - 1].content) {
            case TpbContent::Unsupported:
                RaiseClientError(13, {name});
            case TpbContent::Code:
                // Any text after = on a plain code is ignored.
                block.append(static_cast<char>(code));
                break;
            case TpbContent::CodeAndSeconds: {
                // How long a wait for a lock lasts: the code, a length of 4 and the seconds, low byte first.
                bool ok = false;
                const qint64 seconds = value.trimmed().toLongLong(&ok);
                if (!ok || seconds < 0 || seconds > 0x7FFFFFFF) RaiseClientError(38);
                block.append(static_cast<char>(code)).append('\4');
                // For example, lock_timeout=10 appends the code, 4, then 10, 0, 0, 0.
                for (int k = 0; k < 4; ++k) block.append(static_cast<char>((seconds >> (8 * k)) & 0xFF));
                break;
            }
            case TpbContent::CodeAndTable: {
                const QByteArray table = value.toUtf8();
                // The name's length must fit the single length byte, so more than 255 UTF-8 bytes
                // is client error 111.
                if (table.size() > 255) RaiseClientError(111);
                block.append(static_cast<char>(code)).append(static_cast<char>(table.size())).append(table);
                break;
            }
        }
    }
    return block;
}

TPxoTransaction::TPxoTransaction(QObject* AOwner)
    : QObject(AOwner),
      FIdleTimer([this] { return Active(); },
                 [this] {
                     // An idle expiry ends the work with the default action, forced, so the before
                     // and after events are skipped; OnIdleTimer runs afterwards.
                     FinishTransaction(FDefaultAction, true);
                     if (OnIdleTimer) OnIdleTimer(this);
                 }) {
    EnsureClientLibrary();
    FParams.OnChanging = [this] {
        // The parameters cannot change while a transaction handle is open (client error 19).
        if (FHandle) RaiseClientError(19);
    };
    // This only marks the block for rebuilding at the next start.
    FParams.OnChange = [this] { FParamsChanged = true; };
    FConstructed = true;
}

TPxoTransaction::~TPxoTransaction() {
    if (!FConstructed) return;
    // Stopped first so that no idle tick fires during teardown.
    FIdleTimer.Stop();
    QuietCleanUp([this] {
        if (Active()) FinishTransaction(FDefaultAction, true);
    });
    FSQLObjects.ForEach(
        [this](TPxoBase* link) {
            // Each link is taken out of the list before it is told. Tolerant mode keeps one
            // failing link from stopping the rest.
            FSQLObjects.Take(FSQLObjects.IndexOf(link));
            link->NotifyTransactionFree();
        },
        true);
    RemoveDatabases();
}

void TPxoTransaction::SetActive(bool Value) {
    // While loading, only the wanted state is stored; nothing starts or ends.
    if (FLoading) {
        FStreamedActive = Value;
        return;
    }
    // Asking for the state already held does nothing, and deactivating means a rollback.
    if (Value && !Active())
        StartTransaction();
    else if (!Value && Active())
        Rollback();
}

void TPxoTransaction::SetDefaultAction(TTransactionAction Value) {
    // Rollback retaining needs client library version 6 or later; an older library gives client
    // error 3.
    if (Value == TARollbackRetaining && ClientLibraryVersion() < 6)
        RaiseClientError(3, {QStringLiteral("isc_rollback_retaining")});
    FDefaultAction = Value;
}

void TPxoTransaction::SetDefaultDatabase(TPxoDatabase* Value) {
    if (FDefaultDatabase && FDefaultDatabase != Value) {
        TPxoDatabase* old = FDefaultDatabase;
        // The old database drops this transaction from its own list, but it stays in this
        // transaction's database list.
        old->RemoveTransaction(old->FindTransaction(this));
    }
    if (Value && Value != FDefaultDatabase) {
        Value->AddTransaction(this);
        AddDatabase(Value);
        // Linked SQL objects with no database of their own adopt the new default.
        FSQLObjects.ForEach([Value](TPxoBase* link) {
            if (!link->Database()) link->SetDatabase(Value);
        });
    }
    FDefaultDatabase = Value;
}

int TPxoTransaction::DatabaseCount() const {
    return FDatabases.Count();
}

int TPxoTransaction::SQLObjectCount() const {
    return FSQLObjects.Count();
}

const TPxoClientApi& TPxoTransaction::Api() const {
    // Uses the first connected database's client table, or the loaded library's when none is
    // connected.
    if (const TPxoDatabase* db = FDatabases.Find([](const TPxoDatabase* db) { return db->Connected(); }))
        return db->Api();
    return RequireClientLibrary()->Api();
}

int TPxoTransaction::Call(ISC_STATUS ErrCode, bool RaiseError) {
    // Every server call, failed or not, counts as activity for this transaction and for each of
    // its databases.
    FDatabases.ForEach([](TPxoDatabase* db) { db->FIdleTimer.Touch(); });
    FIdleTimer.Touch();
    if (RaiseError && ErrCode > 0) RaiseServerError(Api());
    return static_cast<int>(ErrCode);
}

void TPxoTransaction::CheckInTransaction() {
    // Starts a transaction when none is active; error 18 follows if that still leaves no handle.
    if (!Active()) StartTransaction();
    if (!FHandle) RaiseClientError(18);
}

void TPxoTransaction::CheckNotInTransaction() {
    if (FHandle) RaiseClientError(19);
}

void TPxoTransaction::CheckDatabasesInList() {
    if (DatabaseCount() == 0) RaiseClientError(21);
}

void TPxoTransaction::StartTransaction() {
    CheckNotInTransaction();
    CheckDatabasesInList();
    FDatabases.ForEach([](TPxoDatabase* db) {
        // A database that is not connected is opened only if it was loaded as connected; otherwise
        // client error 15 stops the start.
        if (db->Connected()) return;
        if (!db->FStreamedConnected) RaiseClientError(15);
        db->Open();
        db->FStreamedConnected = false;
    });
    if (FParamsChanged) {
        // Rebuilt only after the parameter lines have changed.
        FTPB = BuildTransactionParamBlock(FParams.Lines());
        FParamsChanged = false;
    }
    std::vector<TransactionElement> elements;
    FDatabases.ForEach([&](TPxoDatabase* db) {
        // All databases share the one block, and each gets an element in slot order.
        elements.push_back({db->HandleAddress(), static_cast<int>(FTPB.size()), FTPB.constData()});
    });
    const TPxoClientApi& api = Api();
    if (api.isc_start_multiple(ThreadStatusVector(), &FHandle, static_cast<short>(elements.size()), elements.data()) >
        0) {
        // The handle is cleared before raising, so a failed start does not leave the transaction
        // looking active.
        FHandle = 0;
        RaiseServerError(api);
    }
    // A zero status raises nothing, but the call still touches the idle timers.
    Call(0, false);
    if (OnStartTransaction) OnStartTransaction(this);
    Trace(*this, &TPxoSQLMonitorHook::TRStart);
}

void TPxoTransaction::Commit() {
    // Marks the end as explicit so that ApplyDefaultAction does not finish it again;
    // FinishTransaction clears the mark.
    FExplicitEnd = true;
    FinishTransaction(TACommit, false);
}

void TPxoTransaction::CommitRetaining() {
    FExplicitEnd = true;
    FinishTransaction(TACommitRetaining, false);
}

void TPxoTransaction::Rollback() {
    FExplicitEnd = true;
    FinishTransaction(TARollback, false);
}

void TPxoTransaction::RollbackRetaining() {
    FExplicitEnd = true;
    FinishTransaction(TARollbackRetaining, false);
}

void TPxoTransaction::ApplyDefaultAction() {
    if (!FExplicitEnd) FinishTransaction(FDefaultAction, false);
}

void TPxoTransaction::FinishTransaction(TTransactionAction Action, bool Force) {
    // Finishing an inactive transaction first starts one, so Commit with none active starts a new
    // transaction and then commits it.
    CheckInTransaction();
    // The metadata it changed takes effect: what its connections keep of the catalog is stale.
    FDatabases.ForEach([](TPxoDatabase* db) { db->ForgetCatalogFacts(); });
    // Commit and rollback release the handle; the retaining variants keep it open on the server.
    if (Action == TACommit || Action == TARollback)
        EndTransaction(Action, Force);
    else if (Action == TACommitRetaining) {
        if (!Force && BeforeCommitRetaining) BeforeCommitRetaining(this);
        Call(Api().isc_commit_retaining(ThreadStatusVector(), &FHandle), true);
        if (!Force && AfterCommitRetaining) AfterCommitRetaining(this);
    } else {
        if (!Force && BeforeRollBackRetaining) BeforeRollBackRetaining(this);
        Call(Api().isc_rollback_retaining(ThreadStatusVector(), &FHandle), true);
        if (!Force && AfterRollBackRetaining) AfterRollBackRetaining(this);
    }
    // By action: TARollback, TACommit, TARollbackRetaining, TACommitRetaining.
    constexpr TTraceStep kEndSteps[] = {&TPxoSQLMonitorHook::TRRollback, &TPxoSQLMonitorHook::TRCommit,
                                        &TPxoSQLMonitorHook::TRRollbackRetaining,
                                        &TPxoSQLMonitorHook::TRCommitRetaining};
    // The TTransactionAction value indexes the array directly, so the array's order must follow
    // the enum's.
    Trace(*this, kEndSteps[Action]);
    // OnEndTransaction fires only for an unforced commit or rollback.
    if (!Force && (Action == TACommit || Action == TARollback) && OnEndTransaction) OnEndTransaction(this);
    FExplicitEnd = false;
}

void TPxoTransaction::EndTransaction(TTransactionAction Action, bool Force) {
    // Unless the end is forced, a shared handle may only be ended by its default action (client
    // error 62).
    if (FHandleIsShared && Action != FDefaultAction && !Force) RaiseClientError(62);
    // A forced end must end: a link that fails to let go is not allowed to keep it open.
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyBeforeTransactionEnd(); }, Force);

    const TPxoClientApi& api = Api();
    ISC_STATUS result = 0;
    ISC_STATUS_ARRAY failure{};
    if (Active()) {
        if (FHandleIsShared) {
            // A shared handle is only forgotten; the server is not called.
            FHandle = 0;
            FHandleIsShared = false;
        } else {
            const bool commit = Action == TACommit;
            const TNotifyEvent& before = commit ? BeforeCommit : BeforeRollback;
            const TNotifyEvent& after = commit ? AfterCommit : AfterRollback;
            if (!Force && before) before(this);
            result = Call(commit ? api.isc_commit_transaction(ThreadStatusVector(), &FHandle)
                                 : api.isc_rollback_transaction(ThreadStatusVector(), &FHandle),
                          false);
            // The after-event may call the server; keep the failure to report it afterwards.
            std::memcpy(failure, ThreadStatusVector(), sizeof failure);
            if (!Force && after) after(this);
        }
    }
    if (Force) {
        // When a forced commit or rollback fails, a rollback is tried, its result is ignored, and
        // the handle is cleared either way. For example, a forced commit fails, the rollback runs,
        // the handle becomes 0, and the links are still told.
        if (result > 0) Call(api.isc_rollback_transaction(ThreadStatusVector(), &FHandle), false);
        FHandle = 0;
    } else if (result > 0) {
        // The saved failure is put back so that the raised error is the commit's or rollback's,
        // not the after-event's. The after-end notifications are then skipped.
        std::memcpy(ThreadStatusVector(), failure, sizeof failure);
        RaiseServerError(api);
    }
    FSQLObjects.ForEach([](TPxoBase* link) { link->NotifyAfterTransactionEnd(); }, Force);
}

int TPxoTransaction::AddDatabase(TPxoDatabase* DB) {
    // A database already in the list keeps its index and is not added twice.
    if (const int existing = FindDatabase(DB); existing >= 0) return existing;
    return FDatabases.Add(DB);
}

int TPxoTransaction::FindDatabase(TPxoDatabase* DB) const {
    return FDatabases.IndexOf(DB);
}

void TPxoTransaction::RemoveDatabase(int Idx) {
    TPxoDatabase* db = FDatabases.Take(Idx);
    // An empty or absent slot removes nothing.
    if (!db) return;
    db->RemoveTransaction(db->FindTransaction(this));
    if (db == FDefaultDatabase) FDefaultDatabase = nullptr;
}

void TPxoTransaction::RemoveDatabases() {
    // The slot-list walk tolerates each database leaving the list as it is removed.
    FDatabases.ForEach([this](TPxoDatabase* db) { RemoveDatabase(FindDatabase(db)); });
}

TPxoDatabase* TPxoTransaction::FindDefaultDatabase() const {
    if (FDefaultDatabase) return FDefaultDatabase;
    // With no default set, this falls back to the first listed database whose default transaction
    // is this one.
    return FDatabases.Find([this](const TPxoDatabase* db) { return db->DefaultTransaction() == this; });
}

int TPxoTransaction::AddSQLObject(TPxoBase* Obj) {
    return FSQLObjects.Add(Obj);
}

void TPxoTransaction::RemoveSQLObject(int Idx) {
    // Only this slot is emptied; other objects keep their indices.
    FSQLObjects.Take(Idx);
}
