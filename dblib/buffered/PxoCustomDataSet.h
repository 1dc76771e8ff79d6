// dblib/buffered/PxoCustomDataSet.h — the buffered dataset beneath every grid: five statements (select,
// insert, modify, delete, refresh) on one connection and transaction, every fetched row kept in
// memory, edits posted at once or cached until ApplyUpdates.
#pragma once
#include <QPointer>
#include <array>
#include <memory>
#include <unordered_map>

#include "DataSet.h"
#include "DataSource.h"
#include "FieldClasses.h"
#include "PxoBase.h"
#include "PxoRecord.h"
#include "PxoRecordCache.h"
#include "StringList.h"

class TPxoBlobStream;
class TPxoCustomDataSet;
class TPxoDatabase;
class TPxoSQL;
class TPxoTransaction;
class TPxoBatchInput;
class TPxoBatchOutput;
class TPxoXSQLVAR;
class TextCodec;

// Which cached statuses a dataset shows: a set of bits 1 << TCachedUpdateStatus.
using TPxoUpdateRecordTypes = int;
constexpr TPxoUpdateRecordTypes UpdateRecordTypesOf(std::initializer_list<TCachedUpdateStatus> statuses) {
    int set = 0;
    for (TCachedUpdateStatus s : statuses) set |= 1 << s;
    return set;
}
constexpr TPxoUpdateRecordTypes kDefaultUpdateRecordTypes =
    UpdateRecordTypesOf({cusUnmodified, cusModified, cusInserted});

enum TPxoUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApply, uaApplied };
using TPxoUpdateRecordEvent = std::function<void(TDataSet* DataSet, TUpdateKind UpdateKind, TPxoUpdateAction& Action)>;
using TPxoUpdateErrorEvent =
    std::function<void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TPxoUpdateAction& Action)>;

// Supplies a dataset's update statements and applies a row itself; the program has no concrete one.
class TPxoDataSetUpdateObject : public QObject {
    Q_OBJECT
public:
    explicit TPxoDataSetUpdateObject(QObject* AOwner = nullptr) : QObject(AOwner) {}
    TStringList& RefreshSQL() { return FRefreshSQL; }
    void SetRefreshSQL(const QStringList& value) { FRefreshSQL.Assign(value); }

    virtual void ApplyUpdate(TUpdateKind UpdateKind) = 0;
    virtual TPxoCustomDataSet* GetDataSet() = 0;
    virtual QStringList GetSQL(TUpdateKind UpdateKind) = 0;
    virtual void SetDataSet(TPxoCustomDataSet* Value) = 0;

private:
    TStringList FRefreshSQL;
};

enum TPxoGenWhereApplay { waNewRecord, waPost, waServer };

// Fills a field from a generator when a row is inserted or posted.
class TPxoGeneratorLink {
public:
    explicit TPxoGeneratorLink(TPxoCustomDataSet* dataSet) : FDataSet(dataSet) {}
    QString Field;
    QString Generator;  // as a statement writes its name: G_LOW or g_low, "g_low" for g_low
    int IncrementBy = 1;
    TPxoGenWhereApplay WhereApply = waNewRecord;

    bool LinksOk() const { return !Generator.isEmpty() && !Field.isEmpty(); }
    void Assign(const TPxoGeneratorLink& source);
    // The generator's next value; client error 116 when the query fails.
    qint64 GetGenValue();

private:
    TPxoCustomDataSet* FDataSet;
};

// The master link of a detail dataset.
class TPxoDataLink : public TDetailDataLink {
public:
    explicit TPxoDataLink(TPxoCustomDataSet* dataSet) : FDataSet(dataSet) {}
    TDataSet* DetailDataSet() const override;

protected:
    void ActiveChanged() override;
    void RecordChanged(TField* field) override;
    void CheckBrowseMode() override;

private:
    TPxoCustomDataSet* FDataSet;
};

// Text of the connection's character set, cut to the column's bytes; an empty text stores null.
class TPxoStringField : public TStringField {
public:
    explicit TPxoStringField(int size = 20) : TStringField(size) {}
};

// A NUMERIC or DECIMAL of up to four decimals: read as currency where the amount fits one, and
// always as its exact digits.
class TPxoBCDField : public TBCDField {
public:
    explicit TPxoBCDField(int size = 8) : TBCDField(size) {}
};

class TPxoCustomDataSet : public TDataSet {
    Q_OBJECT
public:
    // An owner that is a connection becomes Database; one that is a transaction becomes Transaction.
    explicit TPxoCustomDataSet(QObject* AOwner = nullptr);
    ~TPxoCustomDataSet() override;

    // Connection and transaction; changing either while open raises client error 33.
    TPxoDatabase* Database() const { return FBase.Database(); }
    void SetDatabase(TPxoDatabase* value);
    TPxoTransaction* Transaction() const { return FBase.Transaction(); }
    TPxoTransaction* GetTransaction() const { return FBase.Transaction(); }
    void SetTransaction(TPxoTransaction* value);
    isc_db_handle* DBHandle() { return FBase.DBHandle(); }
    isc_tr_handle* TRHandle() { return FBase.TRHandle(); }

    // Rows per cache growth step; 0 or below is taken as 1000.
    int BufferChunks() const { return FBufferChunks; }
    void SetBufferChunks(int value) { FBufferChunks = value > 0 ? value : 1000; }
    bool CachedUpdates() const { return FCachedUpdates; }
    // Off cancels every pending change; on requires the dataset closed (client error 33).
    void SetCachedUpdates(bool value);
    bool UniDirectional() const { return FUniDirectional; }
    void SetUniDirectional(bool value);  // client error 33 while open
    bool IsUniDirectional() const override { return FUniDirectional; }
    TPxoUpdateRecordTypes UpdateRecordTypes() const { return FUpdateRecordTypes; }
    void SetUpdateRecordTypes(TPxoUpdateRecordTypes value);
    bool UpdatesPending() const { return FUpdatesPending; }
    bool ForcedRefresh = false;  // re-read every posted row
    bool LoadDefaults = false;   // column defaults go into a new row (with the generator link)
    bool ParamCheck = true;
    TPxoDataSetUpdateObject* UpdateObject() const { return FUpdateObject; }
    void SetUpdateObject(TPxoDataSetUpdateObject* value);
    TPxoGeneratorLink& GeneratorLink() { return FGeneratorLink; }
    TDataSource* GetDataSource() const override { return FDataLink.DataSource(); }
    // Client error 54 when the source leads back to this dataset.
    void SetDataSource(TDataSource* value);

    TPxoUpdateErrorEvent OnUpdateError;
    TPxoUpdateRecordEvent OnUpdateRecord;
    TNotifyEvent BeforeDatabaseDisconnect, AfterDatabaseDisconnect, DatabaseFree, BeforeTransactionEnd,
        AfterTransactionEnd, TransactionFree;

    // Reading.
    void FetchAll();
    int RecordCount() override;  // rows read or inserted and not deleted
    int RecNo() override;
    void SetRecNo(int value) override;
    bool IsSequenced();  // every row of the select has been read
    bool BookmarkValid(const TBookmark& bookmark) override;
    int CompareBookmarks(const TBookmark& b1, const TBookmark& b2) override;
    // Key fields separated by ";"; one value or a list with one per field. Rows are compared
    // through each value's type; string fields without trailing blanks, optionally in any letter
    // case and by prefix. Not found: the cursor stays where it was.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options);
    // The same by the fields themselves, for names a ";" list cannot carry.
    bool Locate(const QList<TField*>& keyFields, const QVariant& keyValues, TLocateOptions options);
    // The same from the current row on, the current row included.
    bool LocateNext(const QString& keyFields, const QVariant& keyValues, TLocateOptions options);
    // The result fields' values of the first matching row (a list for several), or null; the
    // cursor does not move.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // Editing.
    bool CanModify() const override;
    // An edited row's field against the row as the edit found it, value for value as the server
    // sent them.
    bool FieldChanged(const TField* field) override;
    void Post() override;
    std::unique_ptr<QIODevice> CreateBlobStream(TField* field, TBlobStreamMode mode) override;

    // Cached updates.
    void ApplyUpdates();
    void CancelUpdates();
    void RevertRecord();
    void Undelete();
    TUpdateStatus UpdateStatus();
    TCachedUpdateStatus CachedUpdateStatus();

    // The provider interface and batch input/output have no user in the program: these raise
    // client error 4 "Unsupported feature", except the answers that need no provider.
    QChar PSGetQuoteChar() const;
    QString PSGetTableName();
    bool PSInTransaction() const;
    bool PSIsSQLBased() const { return true; }
    bool PSIsSQLSupported() const { return true; }
    void PSStartTransaction();
    void PSEndTransaction(bool commit);
    void PSReset();
    int PSExecuteStatement(const QString& sql);
    bool PSUpdateRecord(TUpdateKind kind, TDataSet* delta);

    bool GetFieldData(const TField* field, TFieldValue* value) override;
    void SetFieldData(TField* field, const TFieldValue* value) override;
    QString DecodeText(const QByteArray& bytes) const override;
    QByteArray EncodeText(const QString& text) const override;

    int ViewRowCount() override;
    bool ViewCanFetchMore() override;
    void ViewFetchMore(int rows) override;
    int ViewCurrentRow() override;
    void SetViewRow(int row) override;
    TBookmark ViewRowBookmark(int row) override;
    int ViewRecNo(int row) override;

    TPxoSQL& QSelect() { return *FQSelect; }
    TPxoSQL& QInsert() { return *FQInsert; }
    TPxoSQL& QModify() { return *FQModify; }
    TPxoSQL& QDelete() { return *FQDelete; }
    TPxoSQL& QRefresh() { return *FQRefresh; }

protected:
    // The statement kinds of the select that open a cursor.
    bool SelectIsQuery() const;

    // Opening and fetching.
    void EnsureConnected();
    // Starts an inactive transaction: true when it did, and closing ends it again. It is never ended
    // while another open dataset reads in it, nor once anyone else wrote in it: that work is not
    // the dataset's to end, so the transaction stays active for its owner.
    bool EnsureTransaction();
    void EndOwnTransaction();
    quint64 OthersWrites() const;  // the transaction's writes but the dataset's own statements'
    virtual void PrepareStatements();
    virtual void UnprepareStatements();
    virtual void ReleaseCursor();
    virtual void DisconnectDataSet();
    virtual void RunExecSQL();
    void InitFieldDefs() override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FOpen; }
    void InternalFirst() override { FCurrentRecord = -1; }
    void InternalLast() override;
    TGetResult GetRecord(TRecordBuffer* buffer, TGetMode mode, bool doCheck) override;
    virtual TGetResult GetRecordAt(TPxoRecord& buffer, TGetMode mode, bool doCheck);
    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    std::unique_ptr<TField> CreateFieldOfType(TFieldType dataType) override;
    bool Prepared() const { return FInternalPrepared; }

    // Editing and posting.
    void InternalInitRecord(TRecordBuffer* buffer) override;
    void InitRecord(TRecordBuffer* buffer) override;
    void ClearCalcFields(TRecordBuffer* buffer) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalCancel() override;
    void InternalRefresh() override;
    void DoBeforeInsert() override;
    void DoBeforeEdit() override;
    void DoBeforeDelete() override;
    void DoOnNewRecord() override;
    virtual void StoreFieldValue(TField* field, const TFieldValue* value);
    virtual void PostRowSQL(TPxoSQL& statement, TPxoRecord& row);
    virtual void DeleteRowSQL(TPxoSQL& statement, TPxoRecord& row);
    virtual void RefreshRowSQL();
    virtual bool FieldValueToBuffer(const TField* field, TFieldValue* value);
    void BindUpdateParams(TPxoSQL& statement, TPxoRecord* row);
    bool CanInsertRows() const;
    bool CanEditRows() const;
    bool CanDeleteRows() const;
    bool CanRefreshRows() const;

    // Navigation.
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer* buffer) override;
    TBookmark GetBookmarkData(TRecordBuffer* buffer) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer* buffer) override;
    virtual bool LocateRow(const QList<TField*>& fields, const QVariant& keyValues, TLocateOptions options);
    virtual void ParamsFromMaster();
    virtual void RunBatchInput(TPxoBatchInput& input);
    virtual void RunBatchOutput(TPxoBatchOutput& output);
    void ReopenForMaster();

    // Cached updates.
    virtual void RevertCachedRow(int recno);

    TPxoRecord* ActiveRecord() const { return static_cast<TPxoRecord*>(ActiveBuffer()); }
    // The row of the current state: the active row, the old image, the filter or calculation row.
    TPxoRecord* ActiveRecordBuffer();
    void ReadRecordFromCache(int recno, TPxoRecord& buffer, bool oldImage = false);
    void WriteRecordToCache(int recno, TPxoRecord& buffer);
    void SaveOldImage(TPxoRecord* row);
    bool IsRowVisible(const char* row) const;
    int ColumnOfField(const TField* field) const;

    // The five statements, owned as one list (select, insert, modify, delete, refresh); each is
    // also reached by its name.
    std::array<std::unique_ptr<TPxoSQL>, 5> FStatements;
    TPxoSQL* FQSelect;
    TPxoSQL* FQInsert;
    TPxoSQL* FQModify;
    TPxoSQL* FQDelete;
    TPxoSQL* FQRefresh;
    bool FDidActivate = false;
    quint64 FOthersWritesAtStart = 0;  // OthersWrites when the dataset started the transaction

private:
    friend class TPxoDataLink;
    friend class TPxoGeneratorLink;
    friend class TPxoDSBlobStream;

    void BindLinkEvents();
    void FetchRowToBuffer(TPxoSQL& statement, TPxoRecord& row);
    void BindColumn(TPxoXSQLVAR& param, const TPxoRecord& row, int col);
    void ResetCaches();
    bool FetchNext();  // one more server row at FRecordCount; false at the end
    TGetResult SkipHiddenRecords(TPxoRecord& buffer, TGetMode mode);
    void AssignInsertRecordNumber(TPxoRecord& row);
    void RequireEditableState();
    void RecordModified(bool value);
    void FreeBlobStreams();
    void ApplyRowByStatements(TPxoRecord& row, TUpdateKind kind, TPxoUpdateAction& action, bool& skipped);
    void ApplyRowByEvent(TUpdateKind kind, TPxoUpdateAction& action);
    void ApplyRowByUpdateObject(TPxoRecord& row, TUpdateKind kind, TPxoUpdateAction& action);
    void MarkRowApplied(TPxoRecord& row);
    void LoadColumnDefaults();
    bool RowMatches(const QList<TField*>& fields, const QVariant& keyValues, TLocateOptions options);
    bool ViewIsIdentity() const;
    int ViewRecord(int row);
    void ViewMapUpTo(int recordCount);
    const char* ViewRow() const;
    // A blob of the row a view reads, whole, leaving the current row's streams alone.
    std::unique_ptr<QIODevice> CreateViewBlobStream(TField* field);

    TPxoBase FBase;
    TPxoDataLink FDataLink;
    TPxoGeneratorLink FGeneratorLink;
    QPointer<TPxoDataSetUpdateObject> FUpdateObject;

    const TextCodec* FCodec = nullptr;  // the connection's, taken at open
    TPxoRowLayout FLayout;
    TPxoRecordCache FCache;
    std::vector<std::unique_ptr<TPxoBlobStream>> FBlobStreamList;
    std::unordered_map<int, std::vector<TPxoBlobStream*>> FRowBlobs;  // record number -> the row's blob streams
    TPxoRecord FModelBuffer;
    TPxoRecord FOldBuffer;
    TPxoRecord FFilterBuffer;
    TPxoRecord FViewBuffer;
    std::vector<int> FMappedFieldPosition;  // field number - 1 -> 1-based column position, 0 for none

    int FBufferChunks = 1000;
    int FCurrentRecord = -1;
    int FRecordCount = 0;
    int FDeletedRecords = 0;
    bool FOpen = false;
    bool FInternalPrepared = false;
    bool FNeedsRefresh = false;
    bool FCachedUpdates = false;
    bool FUpdatesPending = false;
    bool FUniDirectional = false;
    TPxoUpdateRecordTypes FUpdateRecordTypes = kDefaultUpdateRecordTypes;

    int FViewRow = -1;  // the row fields read instead of the current one; -1 for none
    const char* FViewData = nullptr;
    std::vector<int> FViewMap;  // visible row -> record number, while some rows are hidden
    int FViewMapScanned = 0;    // records the map has looked at
    bool FViewMapValid = false;
};

// The stream CreateBlobStream hands out: a device over the row's blob stream.
class TPxoDSBlobStream : public QIODevice {
    Q_OBJECT
public:
    TPxoDSBlobStream(TPxoCustomDataSet* dataSet, TField* field, TBlobStreamMode mode, TPxoBlobStream* blob);
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    TPxoCustomDataSet* FDataSet;
    TField* FField;
    TPxoBlobStream* FBlob;
};
