/*
 * Runs one SQL statement through the client API. Prepare scans the parameters, prepares a handle,
 * asks the statement type, and describes the parameters and result columns. ExecQuery runs the
 * statement, opening a cursor for a select; Next fetches rows into the record until the end; Close
 * ends the cursor and FreeHandle drops the handle. Hooks on the base close the cursor before the
 * transaction ends and free the handle before disconnect. Changing the text frees the handle and
 * forgets the parameter scan. Under AutoCommit a non-select is committed retaining after it runs.
 */
#include "PxoSQL.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

#include "Pxo.h"
#include "PxoBlob.h"
#include "PxoConst.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoIntf.h"
#include "PxoSQLMonitor.h"
#include "PxoSQLScanner.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"
#include "TextCodec.h"

namespace {

// Reply buffer sizes for three info requests; SQLInfo caps any of them at 32767 bytes.
constexpr int kStatementTypeReplySize = 8;
constexpr int kPlanReplySize = 16385;
constexpr int kRecordsReplySize = 1049;

// Reports a step to the trace hook; only a database whose flags could select it asks at all,
// and the plan and parameter values are read only for a step that is traced.
void Trace(TPxoSQL& statement, TTraceFlag flag, void (TPxoSQLMonitorHook::*step)(const TTraceStatement&)) {
    const TTraceFlags flags = statement.Database() ? statement.Database()->TraceFlags : 0;
    if (!TTraceStatement::Wanted(flags, flag)) return;
    const std::shared_ptr<TPxoSQLMonitorHook> hook = AcquireMonitorHook();
    if (!hook) return;
    TTraceStatement info{statement.objectName(), flags, &statement.SQL(), statement.Eof(), {}, {}};
    // These lambdas hold a reference to the statement, so the hook may call them only during the
    // step call and must not keep them.
    info.Plan = [&statement] { return statement.Plan(); };
    info.Params = [&statement] {
        QList<TTraceParam> params;
        TPxoXSQLDA& vars = statement.Params();
        for (int i = 0; i < vars.Count(); ++i) {
            TTraceParam param{vars[i].Name(), vars[i].IsNull(), std::nullopt};
            try {
                // A value that cannot be shown as text stays empty, rather than making the traced
                // step fail.
                if (!param.IsNull) param.Value = vars[i].AsString();
            } catch (const std::exception&) {
            }
            params.append(param);
        }
        return params;
    };
    (hook.get()->*step)(info);
}

}  // namespace

// Clears each Modified flag; RequireParamValues then raises client error 67 while any parameter
// still has its flag clear.
void ForgetParamValues(const TPxoXSQLDA& Params) {
    for (int i = 0; i < Params.Count(); ++i) Params[i].Modified = false;
}

void RequireParamValues(const TPxoXSQLDA& Params) {
    for (int i = 0; i < Params.Count(); ++i)
        if (!Params[i].Modified) RaiseClientError(67);
}

TPxoSQL::TPxoSQL(QObject* AOwner) : QObject(AOwner), FBase(this), FSQLParams(*this), FSQLRecord(*this) {
    EnsureClientLibrary();
    // Ending the transaction or detaching drops the server's cursors and statements in any case, and
    // that call reports its own failure: a refusal here (an attachment the server has already ended)
    // must neither stop it nor leave a handle behind.
    FBase.BeforeDatabaseDisconnect = [this](TPxoBase*) {
        if (!FHandle) return;
        try {
            Close();
        } catch (const EPxoError&) {
        }
        try {
            FreeHandle();
        } catch (const EPxoError&) {
        }
    };
    FBase.BeforeTransactionEnd = [this](TPxoBase*) {
        if (!FOpen) return;
        try {
            Close();
        } catch (const EPxoError&) {
        }
    };
    FSQL.OnChanging = [this] {
        if (OnSQLChanging) OnSQLChanging(this);
        // The handle belongs to the old text; FreeHandle also clears FPrepared, so the next access
        // prepares again.
        if (FHandle) FreeHandle();
        // Dropping the cached scan makes ParamScan scan the new text.
        FParamScan.reset();
    };
    // An owner that is a database or transaction becomes this statement's own.
    if (auto* db = qobject_cast<TPxoDatabase*>(AOwner))
        SetDatabase(db);
    else if (auto* tr = qobject_cast<TPxoTransaction*>(AOwner))
        SetTransaction(tr);
}

TPxoSQL::~TPxoSQL() {
    // Two separate quiet steps, so a failing Close still lets the handle be freed.
    QuietCleanUp([this] {
        if (FOpen) Close();
    });
    QuietCleanUp([this] {
        if (FHandle) FreeHandle();
    });
}

void TPxoSQL::SetDatabase(TPxoDatabase* Value) {
    if (Value != Database()) {
        // A statement handle belongs to its attachment.
        if (FOpen) Close();
        if (FHandle) FreeHandle();
    }
    FBase.SetDatabase(Value);
}

void TPxoSQL::SetSQL(const QStringList& Value) {
    // The texts are compared joined, so equal text leaves the prepared handle untouched.
    if (SQLText(Value) == SQLText(FSQL.Lines())) return;
    FSQL.Assign(Value);
}

void TPxoSQL::SetSQL(const QString& Text) {
    SetSQL(SQLLines(Text));
}

int TPxoSQL::SQLDialect() const {
    return Database() ? Database()->SQLDialect() : 3;
}

// Writes the whole stream into a new server blob in this statement's database and transaction, and
// returns that blob's id.
ISC_QUAD TPxoSQL::CreateBlob(QIODevice& Stream) {
    TPxoBlobStream blob;
    blob.SetDatabase(Database());
    blob.SetTransaction(Transaction());
    blob.SetMode(bmWrite);
    blob.LoadFromStream(Stream);
    blob.Finalize();
    return blob.BlobID();
}

void TPxoSQL::ReadBlob(const ISC_QUAD& BlobID, QIODevice& Stream) {
    // A value is read whole: open, the segments to the end, close; its size is never asked first,
    // which would cost a round trip per value.
    const TPxoClientApi& api = Api();
    isc_blob_handle handle = 0;
    ISC_QUAD id = BlobID;
    Call(api.isc_open_blob2(ThreadStatusVector(), DBHandle(), TRHandle(), &handle, &id, 0, nullptr), true);
    QByteArray bytes;
    try {
        bytes = ReadBlobToEnd(api, &handle);
    } catch (...) {
        QuietCleanUp([&] { api.isc_close_blob(ThreadStatusVector(), &handle); });  // the read's error stands
        throw;
    }
    Call(api.isc_close_blob(ThreadStatusVector(), &handle), true);
    // An empty blob writes nothing; a short write to the stream raises an error.
    if (!bytes.isEmpty() && Stream.write(bytes) != bytes.size()) throw EDatabaseError(QString("Stream write error"));
}

int TPxoSQL::Call(ISC_STATUS ErrCode, bool RaiseError) {
    // With a transaction, its Call decides. Without one, a positive status raises the server error
    // when RaiseError is set, and the result is 0.
    if (TPxoTransaction* tr = Transaction()) return tr->Call(ErrCode, RaiseError);
    if (RaiseError && ErrCode > 0) RaiseServerError(Api());
    return 0;
}

void TPxoSQL::CheckClosed() {
    if (FOpen) RaiseClientError(31);
}

void TPxoSQL::CheckOpen() {
    if (!FOpen) RaiseClientError(32);
}

void TPxoSQL::CheckValidStatement() {
    FBase.CheckTransaction();
    if (!FHandle) RaiseClientError(30);
}

TPxoXSQLDA& TPxoSQL::Params() {
    if (!FPrepared) Prepare();
    return FSQLParams;
}

TPxoXSQLVAR& TPxoSQL::Fields(int Index) {
    if (Index < 0 || Index >= FSQLRecord.Count()) RaiseClientError(46, {QString::number(Index)});
    return FSQLRecord[Index];
}

int TPxoSQL::GetFieldIndex(const QString& FieldName) const {
    const TPxoXSQLVAR* var = FSQLRecord.FindByName(FieldName);
    // -1 when no field has that name; FieldByName turns that into client error 46.
    return var ? var->Index() : -1;
}

TPxoXSQLVAR& TPxoSQL::FieldByName(const QString& FieldName) {
    const int index = GetFieldIndex(FieldName);
    if (index < 0) RaiseClientError(46, {FieldName});
    return FSQLRecord[index];
}

TPxoXSQLVAR& TPxoSQL::ParamByName(const QString& Name) {
    if (!FPrepared) Prepare();
    return FSQLParams.ByName(Name);
}

QString TPxoSQL::UniqueRelationName() const {
    return FPrepared && IsSelect() ? FSQLRecord.UniqueRelationName() : QString();
}

const TPxoParamScan& TPxoSQL::ParamScan() {
    // The scan is cached and redone only when the text changed or GenerateParamNames differs from
    // the last scan.
    if (!FParamScan || FParamScanGenerated != GenerateParamNames) {
        FParamScan = ScanParams(SQLText(FSQL.Lines()), GenerateParamNames);
        FParamScanGenerated = GenerateParamNames;
    }
    return *FParamScan;
}

// Names the parameter positions in the order the scan found them.
void TPxoSQL::PreprocessSQL() {
    const TPxoParamScan& scan = ParamScan();
    FSQLParams.SetCount(static_cast<int>(scan.Names.size()));
    for (int i = 0; i < scan.Names.size(); ++i) FSQLParams.AddName(scan.Names[i], i);
    FProcessedSQL = scan.ProcessedSQL;
}

void TPxoSQL::Prepare() {
    // The cursor name is set once, as the object name (or C) followed by RandomDigits(8), and is
    // kept across later prepares.
    if (FCursorName.isEmpty())
        FCursorName = (objectName().isEmpty() ? QStringLiteral("C") : objectName()) + RandomDigits(8);
    CheckClosed();
    FBase.CheckDatabase();
    FBase.CheckTransaction();
    // These checks come before the early return, so even a prepared statement raises client error
    // 31 while its cursor is open.
    if (FPrepared) return;
    if (SQLText(FSQL.Lines()).trimmed().isEmpty()) RaiseClientError(42);
    if (ParamCheck)
        PreprocessSQL();
    else
        FProcessedSQL = SQLText(FSQL.Lines());
    // The processed text is checked as well, because it can differ from the text given.
    if (FProcessedSQL.trimmed().isEmpty()) RaiseClientError(42);

    try {
        const TPxoClientApi& api = FBase.Api();
        // Kept so that Next, Close and FreeHandle use the same client API the prepare used.
        FApi = &api;
        FDialect = static_cast<unsigned short>(SQLDialect());
        ISC_STATUS* status = ThreadStatusVector();
        Call(api.isc_dsql_alloc_statement2(status, DBHandle(), &FHandle), true);
        const QByteArray text = Codec().Encode(FProcessedSQL);
        Call(api.isc_dsql_prepare(status, TRHandle(), &FHandle, 0, text.constData(), FDialect, nullptr), true);

        const QByteArray kind = SQLInfo(isc_info_sql_stmt_type, kStatementTypeReplySize);
        // A reply that does not start with the item asked for is client error 0.
        if (kind[0] != isc_info_sql_stmt_type) RaiseClientError(0);
        // The low byte of the reply's number is the statement type.
        FSQLType = static_cast<TPxoSQLTypes>(PxoInfoReply::Number(kind) & 0xFF);
        // These kinds cannot run through this statement: the handle is freed, then client error 5
        // is raised.
        if (FSQLType == SQLGetSegment || FSQLType == SQLPutSegment || FSQLType == SQLStartTransaction) {
            FreeHandle();
            RaiseClientError(5);
        }
        // Only known kinds up to SQLSetGenerator in the enum's order are described.
        if (FSQLType != SQLUnknown && FSQLType <= SQLSetGenerator) {
            if (XSQLDA* params = FSQLParams.AsXSQLDA()) {
                Call(api.isc_dsql_describe_bind(status, &FHandle, FDialect, params), true);
                FSQLParams.LayoutVars();
            }
            if (IsSelect() || FSQLType == SQLExecProcedure) {
                // Describes first with room for one column, then checks sqld for the real count.
                // With 5 columns, sqld 5 exceeds sqln 1, so the area is resized to 5 and described
                // again. Zero columns empties the record.
                FSQLRecord.SetCount(1);
                Call(api.isc_dsql_describe(status, &FHandle, FDialect, FSQLRecord.AsXSQLDA()), true);
                const short described = FSQLRecord.AsXSQLDA()->sqld;
                if (described > FSQLRecord.AsXSQLDA()->sqln) {
                    FSQLRecord.SetCount(described);
                    Call(api.isc_dsql_describe(status, &FHandle, FDialect, FSQLRecord.AsXSQLDA()), true);
                } else if (described == 0) {
                    FSQLRecord.SetCount(0);
                }
                FSQLRecord.LayoutVars();
            }
        }
        FPrepared = true;
    } catch (...) {
        // Any failure leaves no handle and FPrepared false, so the next call prepares afresh.
        QuietCleanUp([this] { FreeHandle(); });
        throw;
    }
    Trace(*this, tfQPrepare, &TPxoSQLMonitorHook::SQLPrepare);
}

void TPxoSQL::ExecQuery() {
    CheckClosed();
    if (!FPrepared) Prepare();
    CheckValidStatement();
    TPxoTransaction* tr = Transaction();
    // A transaction with AutoCommit that is not yet active is started here.
    if (tr->AutoCommit && !tr->Active()) tr->StartTransaction();
    ISC_STATUS* status = ThreadStatusVector();
    // No parameter area is passed when the statement has no parameters.
    XSQLDA* in = FSQLParams.Count() > 0 ? FSQLParams.AsXSQLDA() : nullptr;
    try {
        if (IsSelect()) {
            Call(FApi->isc_dsql_execute2(status, TRHandle(), &FHandle, FDialect, in, nullptr), true);
            // The flags are set before the cursor name call, so that call's failure path, Close,
            // resets them.
            FOpen = true;
            FBof = true;
            FEof = false;
            FRecordCount = 0;
            try {
                const QByteArray cursor = FCursorName.toUtf8();
                Call(FApi->isc_dsql_set_cursor_name(status, &FHandle, cursor.constData(), 0), true);
            } catch (...) {
                QuietCleanUp([this] { Close(); });
                throw;
            }
            // With GoToFirstRecordOnExecute the first row is fetched at once; for an empty result
            // Eof is already true after ExecQuery.
            if (GoToFirstRecordOnExecute) Next();
        } else if (FSQLType == SQLExecProcedure) {
            // A failure is reported as it is: the procedure never runs a second time.
            XSQLDA* out = FSQLRecord.Count() > 0 ? FSQLRecord.AsXSQLDA() : nullptr;
            Call(FApi->isc_dsql_execute2(status, TRHandle(), &FHandle, FDialect, in, out), true);
        } else {
            Call(FApi->isc_dsql_execute(status, TRHandle(), &FHandle, FDialect, in), true);
        }
    } catch (...) {
        // The AutoCommit step still runs before the error is rethrown.
        AutoCommitAfterExecute();
        throw;
    }
    // A failed statement leaves nothing behind: the server undoes it whole.
    if (FSQLType != SQLSelect) {
        // Every kind other than a plain select counts as a write, including SQLSelectForUpdate.
        ++FWrites;
        tr->NoteWrite();
    }
    Trace(*this, tfQExecute, &TPxoSQLMonitorHook::SQLExecute);
    AutoCommitAfterExecute();
}

void TPxoSQL::AutoCommitAfterExecute() {
    TPxoTransaction* tr = Transaction();
    // A select is never committed here.
    if (!tr || !tr->AutoCommit || IsSelect()) return;
    try {
        tr->CommitRetaining();
    } catch (...) {
        QuietCleanUp([tr] { tr->RollbackRetaining(); });
        throw;
    }
}

TPxoXSQLDA* TPxoSQL::Next() {
    // Once the end is reached, Next returns nullptr without calling the server.
    if (FEof) return nullptr;
    CheckOpen();
    ISC_STATUS* status = ThreadStatusVector();
    const ISC_STATUS result = FApi->isc_dsql_fetch(status, &FHandle, FDialect, FSQLRecord.AsXSQLDA());
    if (result != 0) {
        // Status 100 marks the end of the cursor; a cursor error is also taken as the end.
        if (result == 100 || StatusVectorHasCode({isc_dsql_cursor_err})) {
            FEof = true;
            Trace(*this, tfQFetch, &TPxoSQLMonitorHook::SQLFetch);
            return nullptr;
        }
        // Closing calls the server: keep the fetch's failure to report it.
        ISC_STATUS_ARRAY failure;
        std::memcpy(failure, status, sizeof failure);
        QuietCleanUp([this] { Close(); });
        std::memcpy(status, failure, sizeof failure);
        Call(result, true);
    }
    // FRecordCount counts the rows fetched since execution.
    ++FRecordCount;
    FBof = false;
    Trace(*this, tfQFetch, &TPxoSQLMonitorHook::SQLFetch);
    return &FSQLRecord;
}

void TPxoSQL::Close() {
    ISC_STATUS result = 0;
    if (FHandle && IsSelect() && FOpen) {
        // Only an open select cursor is closed on the server; for any other kind Close only resets
        // the flags.
        result = FApi->isc_dsql_free_statement(ThreadStatusVector(), &FHandle, DSQL_close);
        // A cursor the server already closed, or a handle it already dropped, is closed.
        if (result > 0 && StatusVectorHasCode({isc_bad_stmt_handle, isc_dsql_cursor_close_err})) result = 0;
    }
    FEof = false;
    FBof = false;
    FOpen = false;
    FRecordCount = 0;
    // The flags are reset before raising, so the statement counts as closed even when the server
    // refused.
    if (result > 0) Call(result, true);
}

void TPxoSQL::FreeHandle() {
    // Both descriptions are emptied before the drop, whether or not a handle exists.
    FSQLRecord.SetCount(0);
    FSQLParams.SetCount(0);
    ISC_STATUS result = 0;
    if (FHandle) {
        result = FApi->isc_dsql_free_statement(ThreadStatusVector(), &FHandle, DSQL_drop);
        // A handle the server has already dropped counts as freed.
        if (result > 0 && StatusVectorHasCode({isc_bad_stmt_handle})) result = 0;
        FHandle = 0;
    }
    FPrepared = false;
    // FHandle and FPrepared are already cleared, so the error leaves nothing half-freed.
    if (result > 0) Call(result, true);
}

QByteArray TPxoSQL::SQLInfo(char Item, int ReplySize) {
    const char items[] = {Item, isc_info_end};
    // The reply is zero-filled; the length passed is capped at 32767 because the API takes a
    // short.
    QByteArray reply(ReplySize, '\0');
    Call(FApi->isc_dsql_sql_info(ThreadStatusVector(), &FHandle, sizeof items, items,
                                 static_cast<short>(std::min(ReplySize, 32767)), reply.data()),
         true);
    return reply;
}

QString TPxoSQL::Plan() {
    // Only select, update, delete and select-for-update have a plan; every other kind, and an
    // unprepared statement, gives an empty string.
    if (!FPrepared ||
        !(FSQLType == SQLSelect || FSQLType == SQLUpdate || FSQLType == SQLDelete || FSQLType == SQLSelectForUpdate))
        return QString();
    const QByteArray reply = SQLInfo(isc_info_sql_get_plan, kPlanReplySize);
    if (reply[0] != isc_info_sql_get_plan) RaiseClientError(0);
    return Codec().Decode(PxoInfoReply::Value(reply)).trimmed();
}

int TPxoSQL::RowsAffected() {
    if (!FPrepared) return -1;
    char wanted = 0;
    switch (FSQLType) {
        case SQLUpdate:
            wanted = isc_info_req_update_count;
            break;
        case SQLDelete:
            wanted = isc_info_req_delete_count;
            break;
        case SQLInsert:
            wanted = isc_info_req_insert_count;
            break;
        default:
            return -1;
    }
    const QByteArray reply = SQLInfo(isc_info_sql_records, kRecordsReplySize);
    // Returns -1 when the reply lacks the records item, and 0 when the wanted count is missing
    // from it.
    if (reply[0] != isc_info_sql_records) return -1;
    // The counts follow as items of their own inside the records item.
    QByteArray count;
    // An insert of 3 rows finds the insert-count item inside the records value, and Integer reads
    // 3 from it.
    return PxoInfoReply::FindItem(PxoInfoReply::Value(reply), wanted, count)
               ? static_cast<int>(PxoInfoReply::Integer(count))
               : 0;
}

void TPxoSQL::BatchInput(TPxoBatchInput& InputObject) {
    if (!FPrepared) Prepare();
    InputObject.Params = &FSQLParams;
    InputObject.ReadyFile();
    // Other kinds get the file readied but run nothing; otherwise ExecQuery runs once per
    // parameter set read.
    if (FSQLType != SQLInsert && FSQLType != SQLUpdate && FSQLType != SQLDelete && FSQLType != SQLExecProcedure) return;
    while (InputObject.ReadParameters()) ExecQuery();
}

void TPxoSQL::BatchOutput(TPxoBatchOutput& OutputObject) {
    CheckClosed();
    if (!FPrepared) Prepare();
    if (!IsSelect()) return;
    ExecQuery();
    try {
        OutputObject.Columns = &FSQLRecord;
        OutputObject.ReadyFile();
        // Fetches the first row when ExecQuery has not already done so; the loop stops at Eof or
        // when WriteColumns returns false.
        if (!GoToFirstRecordOnExecute) Next();
        while (!FEof && OutputObject.WriteColumns()) Next();
    } catch (...) {
        QuietCleanUp([this] { Close(); });
        throw;
    }
    // Reached only on success; the failure path closes the cursor quietly and rethrows.
    Close();
}
