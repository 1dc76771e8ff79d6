// dblib/dataset/MemTable.h — an in-memory table: fields defined in code, rows appended through the
// dataset interface and kept in the order of one index field, so grids and their layout files work
// on it as they do on a query.
#pragma once
#include <optional>
#include <vector>

#include "DataSet.h"

class TMemTable : public TDataSet {
    Q_OBJECT
public:
    explicit TMemTable(QObject* AOwner = nullptr);
    ~TMemTable() override;

    // A field of the table, defined while it is closed. A text longer than a string field's size
    // is cut to it.
    void AddFieldDef(const QString& name, TFieldType type, int size, const QString& label);
    // Rows are kept ordered by this field's values (nulls first; equal values in the order they
    // were posted). Empty keeps the order of posting.
    void SetIndexFieldName(const QString& name);
    QString IndexFieldName() const { return FIndexFieldName; }
    // Opens the table without rows.
    void CreateDataSet();
    // Removes every row; an open table stays open.
    void EmptyDataSet();

    int RecordCount() override;
    int RecNo() override;
    void SetRecNo(int value) override;
    bool BookmarkValid(const TBookmark& bookmark) override;
    int CompareBookmarks(const TBookmark& b1, const TBookmark& b2) override;

    bool GetFieldData(const TField* field, TFieldValue* value) override;
    void SetFieldData(TField* field, const TFieldValue* value) override;
    std::unique_ptr<QIODevice> CreateBlobStream(TField* field, TBlobStreamMode mode) override;
    QString DecodeText(const QByteArray& bytes) const override;
    QByteArray EncodeText(const QString& text) const override;

    int ViewRowCount() override;
    bool ViewCanFetchMore() override { return false; }
    void ViewFetchMore(int) override {}
    int ViewCurrentRow() override;
    void SetViewRow(int row) override { FViewRow = row; }
    TBookmark ViewRowBookmark(int row) override;
    int ViewRecNo(int row) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FOpen; }
    void InternalFirst() override { FCursor = -1; }
    void InternalLast() override { FCursor = static_cast<int>(FRows.size()); }
    TGetResult GetRecord(TRecordBuffer* buffer, TGetMode mode, bool doCheck) override;
    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    void InternalInitRecord(TRecordBuffer* buffer) override;
    void ClearCalcFields(TRecordBuffer*) override {}
    void InternalPost() override;
    void InternalDelete() override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer* buffer) override;
    TBookmark GetBookmarkData(TRecordBuffer* buffer) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer* buffer) override;
    void InitFieldDefs() override;

private:
    using TValues = std::vector<std::optional<TFieldValue>>;
    struct TRow {
        int Id = -1;  // the row's bookmark: kept while rows are added or removed around it
        TValues Values;
    };
    struct TColumnDef {
        QString Name;
        TFieldType Type;
        int Size;
        QString Label;
    };
    class TBuffer;

    int PositionOf(int id) const;  // -1 when the row is gone
    // Where a row with these values goes to keep the index order.
    int InsertPosition(const TValues& values) const;
    const TValues* ReadValues();  // the values fields read in the present state; null without a row

    std::vector<TColumnDef> FColumns;
    std::vector<TRow> FRows;
    QString FIndexFieldName;
    int FNextId = 0;
    int FCursor = -1;   // position of the current row; -1 before the first, size() after the last
    int FViewRow = -1;  // the row fields read instead of the current one; -1 for none
    bool FOpen = false;
};
