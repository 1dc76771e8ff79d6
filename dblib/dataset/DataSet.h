// dblib/dataset/DataSet.h — the dataset framework: states, navigation, editing, fields, events and the
// notices data sources pass on to controls. A descendant supplies the rows through the hooks.
//
// One record buffer is active at a time; the descendant's cursor is brought back to it
// (UpdateCursorPos) before every cursor-relative operation, so readers of other rows (grids)
// may move the cursor freely in between.
#pragma once
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "CustomConnection.h"
#include "DataSetTypes.h"
#include "Field.h"
#include "FieldDefs.h"
#include "PxoSlotList.h"

class TDataSource;

// A descendant's row image; the framework only owns and passes them.
class TRecordBuffer {
public:
    virtual ~TRecordBuffer() = default;
};

class TDataSet : public QObject, public TConnectionClient {
    Q_OBJECT
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
    using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
    using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;

    explicit TDataSet(QObject* AOwner = nullptr);
    ~TDataSet() override;

    bool Active() const { return FState != dsInactive && FState != dsOpening; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    bool Modified() const { return FModified; }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);  // rows actually moved
    bool Eof() const { return FEOF; }
    bool Bof() const { return FBOF; }
    bool IsEmpty() const { return !FRecordInBuffer; }
    virtual int RecordCount() = 0;
    virtual int RecNo() = 0;  // 1-based; 0 without a row
    virtual void SetRecNo(int value) = 0;

    void Edit();
    void Insert();
    // The row goes after the last row of the dataset: the rows not read yet are read first.
    void Append();
    virtual void Post();
    void Cancel();
    void Delete();
    void Refresh();
    void CheckBrowseMode();  // posts a pending edit
    void UpdateRecord();     // controls hand over what they hold
    virtual bool CanModify() const { return true; }
    // Whether the row being edited holds for the field another value than when the edit began (a
    // blob field: whether it was written since); a new row: whether the field was given a value,
    // null included.
    virtual bool FieldChanged(const TField* field);
    // Keeps no rows behind the cursor: First runs the select again, moving back raises.
    virtual bool IsUniDirectional() const { return false; }

    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& bookmark);
    virtual bool BookmarkValid(const TBookmark& bookmark) = 0;
    virtual int CompareBookmarks(const TBookmark& b1, const TBookmark& b2) = 0;

    TFields& Fields() { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    TField* FindField(const QString& name) const { return FFields.FindField(name); }
    TField* FieldByName(const QString& name) const;  // the framework's error when absent
    QStringList GetFieldNames() const;
    // The fields named in a ";"-separated list, in that order; raises for a name not present.
    QList<TField*> GetFieldList(const QString& names) const;
    // A field made before opening replaces the default fields: only such fields exist then.
    TField* AddField(std::unique_ptr<TField> field);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    bool Filtered() const { return FFiltered; }
    virtual void SetFiltered(bool value) { FFiltered = value; }
    bool AutoCalcFields = true;  // a field change recomputes the calculated fields

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
        AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeRefresh,
        AfterRefresh, BeforeScroll, AfterScroll, OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

    // Field values of the row the state selects; false when null or there is no row. A null
    // value pointer only asks whether there is a value.
    virtual bool GetFieldData(const TField* field, TFieldValue* value) = 0;
    // Stores a value (null = clear) into the row being edited.
    virtual void SetFieldData(TField* field, const TFieldValue* value) = 0;
    // A stream over a blob field's value in the current row, which the caller frees.
    virtual std::unique_ptr<QIODevice> CreateBlobStream(TField* field, TBlobStreamMode mode) = 0;
    // Text of the connection's character set.
    virtual QString DecodeText(const QByteArray& bytes) const = 0;
    virtual QByteArray EncodeText(const QString& text) const = 0;

    // Random access for views: rows read so far (and visible), fetching more on demand, and
    // reading any of them without moving the cursor.
    virtual int ViewRowCount() = 0;
    virtual bool ViewCanFetchMore() = 0;
    virtual void ViewFetchMore(int rows) = 0;
    virtual int ViewCurrentRow() = 0;  // the cursor's row; -1 without one
    // Until called again with -1, fields read row `row` instead of the current one.
    virtual void SetViewRow(int row) = 0;
    virtual TBookmark ViewRowBookmark(int row) = 0;
    // The RecNo a row has (rows hidden before it keep their numbers); -1 without one.
    virtual int ViewRecNo(int row) = 0;

    // The master source a detail dataset follows; none here.
    virtual TDataSource* GetDataSource() const { return nullptr; }

    // Notices to the data sources (and, for a field change, the field's OnChange).
    void DataEvent(TDataEvent event, TField* field = nullptr, int info = 0);

    // TConnectionClient: the connection closing its datasets.
    void ConnectChange(bool) override {}
    void CloseClient() override { Close(); }

protected:
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual TGetResult GetRecord(TRecordBuffer* buffer, TGetMode mode, bool doCheck) = 0;
    virtual std::unique_ptr<TRecordBuffer> AllocRecordBuffer() = 0;
    virtual void InternalInitRecord(TRecordBuffer* buffer) = 0;
    virtual void InitRecord(TRecordBuffer* buffer);
    virtual void ClearCalcFields(TRecordBuffer* buffer) = 0;
    virtual void InternalInsert() {}
    virtual void InternalEdit() {}
    virtual void InternalPost();  // checks the required fields; descendants call it first
    virtual void InternalDelete() = 0;
    virtual void InternalCancel() {}
    virtual void InternalRefresh() {}
    virtual void InternalGotoBookmark(const TBookmark& bookmark) = 0;
    virtual void InternalSetToRecord(TRecordBuffer* buffer) = 0;
    virtual TBookmark GetBookmarkData(TRecordBuffer* buffer) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer* buffer) = 0;
    virtual void InitFieldDefs() = 0;
    virtual std::unique_ptr<TField> CreateFieldOfType(TFieldType dataType);
    // The framework's error for a move back on a uni-directional dataset.
    void CheckBiDirectional() const;

    virtual void DoBeforeInsert();
    virtual void DoBeforeEdit();
    virtual void DoBeforeDelete();
    virtual void DoOnNewRecord();

    TRecordBuffer* ActiveBuffer() const { return FActiveBuffer.get(); }
    TRecordBuffer* CalcBuffer() const { return FCalcBuffer; }
    bool RecordInBuffer() const { return FRecordInBuffer; }
    void SetModified(bool value) { FModified = value; }
    void SetState(TDataSetState value);
    // A state for one internal step (filtering, calculating), without notices; returns the old one.
    TDataSetState SetTempState(TDataSetState value) {
        const TDataSetState old = FState;
        FState = value;
        return old;
    }
    void RestoreState(TDataSetState value) { FState = value; }
    void CheckActive() const;
    void CheckInactive() const;
    // Brings the descendant's cursor back to the active row.
    void UpdateCursorPos();
    // Reads the row at the cursor again (or its nearest neighbour) into the active buffer.
    void Resync();
    void GetCalcFields(TRecordBuffer* buffer);
    bool HasCalcFields() const { return FCalcFieldCount > 0; }
    bool DefaultFields() const { return FDefaultFields; }
    void CreateFields();
    void BindFields(bool binding);
    void DestroyFields();
    // Runs op; a database error is offered to onError, which may retry, abort or let it fail.
    void CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& onError);
    static void Fire(const TDataSetNotifyEvent& event, TDataSet* sender) {
        if (event) event(sender);
    }

private:
    friend class TDataSource;
    void OpenCursor();
    void CloseCursor();
    void CheckRequiredFields();
    void ForgetBlobWrites();  // an edit or insertion begins: no blob written in it yet
    void ReadFirst(TGetMode mode);

    TDataSetState FState = dsInactive;
    bool FBOF = true;
    bool FEOF = true;
    bool FRecordInBuffer = false;
    bool FModified = false;
    bool FFiltered = false;
    bool FDefaultFields = true;
    int FCalcFieldCount = 0;
    int FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    bool FEventsWhileDisabled = false;
    bool FLayoutChangedWhileDisabled = false;  // closed, or the field list changed, while disabled
    TBookmark FInsertReturn;                   // the row to go back to when an insertion is cancelled
    std::unique_ptr<TRecordBuffer> FActiveBuffer;
    std::unique_ptr<TRecordBuffer> FTempBuffer;
    TRecordBuffer* FCalcBuffer = nullptr;
    TFields FFields;
    TFieldDefs FFieldDefs;
    TPxoSlotList<TDataSource> FDataSources;
};
