// dblib/statement/PxoSQL.h — the statement component: named parameters rewritten to "?", prepare, execute,
// the rows of a select through a server cursor, plan, affected-row counts and cursor names.
#pragma once
#include <ibase.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "CustomConnection.h"
#include "PxoBase.h"
#include "PxoSQLScanner.h"
#include "PxoXSQLDA.h"
#include "StringList.h"

class TPxoDatabase;
class TPxoTransaction;
class TextCodec;
struct TPxoClientApi;

// The statement kind as the server reports it; values above 13 are kept as reported.
enum TPxoSQLTypes : quint8 {
    SQLUnknown,
    SQLSelect,
    SQLInsert,
    SQLUpdate,
    SQLDelete,
    SQLDDL,
    SQLGetSegment,
    SQLPutSegment,
    SQLExecProcedure,
    SQLStartTransaction,
    SQLCommit,
    SQLRollback,
    SQLSelectForUpdate,
    SQLSetGenerator
};

// Whether each parameter was given a value since it was last forgotten: no statement runs while
// one has none. RequireParamValues raises client error 67 "Required Param value not set".
void ForgetParamValues(const TPxoXSQLDA& Params);
void RequireParamValues(const TPxoXSQLDA& Params);

class TPxoSQL : public QObject, public TPxoValueContext {
    Q_OBJECT
public:
    // An owner that is a connection becomes Database; one that is a transaction becomes Transaction.
    explicit TPxoSQL(QObject* AOwner = nullptr);
    ~TPxoSQL() override;  // closes and frees the statement; never throws

    TPxoDatabase* Database() const { return FBase.Database(); }
    // A statement prepared on another connection is freed first.
    void SetDatabase(TPxoDatabase* Value);
    TPxoTransaction* Transaction() const { return FBase.Transaction(); }
    void SetTransaction(TPxoTransaction* Value) { FBase.SetTransaction(Value); }
    isc_db_handle* DBHandle() { return FBase.DBHandle(); }
    isc_tr_handle* TRHandle() { return FBase.TRHandle(); }

    bool GoToFirstRecordOnExecute = true;
    bool ParamCheck = true;
    // "?" and ":" without a name become PxoParam0, PxoParam1, ... instead of client error 55.
    bool GenerateParamNames = false;
    TNotifyEvent OnSQLChanging;  // before every change of the SQL lines

    // Every change of the lines frees the statement. The server gets them joined by LF.
    TStringList& SQL() { return FSQL; }
    // An equal text changes nothing, so the statement stays prepared.
    void SetSQL(const QStringList& Value);
    // Split at LF: the text reaches the server with the line ends it has.
    void SetSQL(const QString& Text);
    // The parameter scan of the SQL that Prepare uses with ParamCheck on; needs no connection.
    // Client error 55 when the text does not scan.
    const TPxoParamScan& ParamScan();
    // The text the server gets: the SQL with named parameters rewritten to "?".
    const QString& ProcessedSQL() const { return FProcessedSQL; }
    // The server cursor's name for positioned updates ("where current of"): the object name, or
    // "C" without one, followed by 8 random digits; set at the first preparation.
    const QString& CursorName() const { return FCursorName; }

    bool Bof() const { return FBof; }
    bool Eof() const { return FEof || !FOpen; }  // also true while no cursor is open
    bool Open() const { return FOpen; }
    bool Prepared() const { return FPrepared; }
    isc_stmt_handle Handle() const { return FHandle; }
    int RecordCount() const { return FRecordCount; }  // rows fetched since the cursor opened
    TPxoSQLTypes SQLType() const { return FSQLType; }
    // Prepares first.
    TPxoXSQLDA& Params();
    // The server's plan of a prepared select, update or delete, trimmed; "" otherwise.
    QString Plan();
    // Rows of a prepared insert, update or delete; -1 for other kinds and before preparing.
    int RowsAffected();
    QString UniqueRelationName() const;
    // Runs of this statement that may have changed data (every kind but a plain select) and did not
    // fail, over its life; each also counts in its transaction's Writes.
    quint64 Writes() const { return FWrites; }

    TPxoXSQLDA& Current() { return FSQLRecord; }
    // The result columns hold what the last fetch left; client error 46 when absent.
    TPxoXSQLVAR& Fields(int Index);
    TPxoXSQLVAR& FieldByName(const QString& FieldName);
    int GetFieldIndex(const QString& FieldName) const;
    // Prepares first; client error 46 when absent.
    TPxoXSQLVAR& ParamByName(const QString& Name);

    void Prepare();
    // A select opens its cursor and, with GoToFirstRecordOnExecute, fetches the first row.
    void ExecQuery();
    // The next row, or null at the end.
    TPxoXSQLDA* Next();
    void Close();
    void FreeHandle();
    void BatchInput(TPxoBatchInput& InputObject);
    void BatchOutput(TPxoBatchOutput& OutputObject);

    int Call(ISC_STATUS ErrCode, bool RaiseError);
    void CheckClosed();          // client error 31
    void CheckOpen();            // client error 32
    void CheckValidStatement();  // starts the transaction; client error 30 without a statement

    // What the descriptors convert with: the connection's client table, codec and dialect, and
    // blobs on the statement's connection and transaction.
    const TPxoClientApi& Api() { return FBase.Api(); }
    const TextCodec& Codec() override { return FBase.Codec(); }
    int SQLDialect() const override;  // 3 without a connection
    ISC_QUAD CreateBlob(QIODevice& Stream) override;
    void ReadBlob(const ISC_QUAD& BlobID, QIODevice& Stream) override;

private:
    void PreprocessSQL();
    QByteArray SQLInfo(char Item, int ReplySize);
    bool IsSelect() const { return FSQLType == SQLSelect || FSQLType == SQLSelectForUpdate; }
    void AutoCommitAfterExecute();

    TPxoBase FBase;
    bool FBof = false;
    QString FCursorName;
    bool FEof = false;
    isc_stmt_handle FHandle = 0;
    bool FOpen = false;
    bool FPrepared = false;
    QString FProcessedSQL;
    int FRecordCount = 0;
    TStringList FSQL;
    TPxoXSQLDA FSQLParams;
    TPxoXSQLDA FSQLRecord;
    TPxoSQLTypes FSQLType = SQLUnknown;
    quint64 FWrites = 0;
    std::optional<TPxoParamScan> FParamScan;  // of the current lines
    bool FParamScanGenerated = false;         // the GenerateParamNames it was made with
    // Taken at prepare for the statement's own calls; valid while the statement exists, since a
    // disconnect frees the statement first.
    const TPxoClientApi* FApi = nullptr;
    unsigned short FDialect = 3;
};
