// components/DataSetModel.h — a dataset as a table model: one row per row the dataset has read,
// one column per visible field. It follows the dataset's cursor and state, and reads more rows only
// when a view asks for them (canFetchMore/fetchMore); it never counts or measures every row. A row
// is read once for all its cells (texts, check states, record number, and the memo texts and
// pictures a grid asked for) and kept until the dataset reports a change.
#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <functional>

#include "Colors.h"

#include "DataSource.h"

class TDataSet;
class TField;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FetchBatch = 256;     // rows read per fetchMore
    static constexpr int MaxMemoChars = 4096;  // of a memo's text: far more than a cell shows

    // Beside the display text (also their tool tip): Boolean cells also answer Qt::CheckStateRole
    // (null unchecked).
    enum Role {
        RecNoRole = Qt::UserRole + 1,  // the row's RecNo; -1 without one
        MemoTextRole,                  // a memo's text, when memo texts are read
        PictureRole,                   // a blob's picture as a QImage, when pictures are read and it is one
    };
    // The role a field's cells answer beside their text; -1 for none.
    static int ContentRoleOf(const TField* field);

    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    bool Active() const { return FLink.Active(); }  // the source's dataset is open
    // The column's field; none while the dataset, reopened with its controls disabled, has fields
    // the columns are not yet taken up from.
    TField* FieldOfColumn(int column) const;
    // The row of the dataset's cursor; -1 without one.
    int CurrentRow() const { return FCurrentRow; }
    // Makes the row the dataset's current row; a pending edit of another row is posted first.
    // False, with errorOccurred, when the dataset refuses.
    bool SetCurrentRow(int row);
    // Which blob contents a row's visit reads besides the texts: each costs a blob read per cell.
    void SetReadMemoText(bool value);
    void SetReadPictures(bool value);
    // Colours data cells from their row's values: run for each cell as its row is read (once for
    // all its cells), the field reading that row. A colour left clNone keeps the grid's own; one
    // set is what the cell answers for Qt::BackgroundRole (brush) and Qt::ForegroundRole (font).
    using TCellColoring = std::function<void(TField* field, TColor& brush, TColor& font)>;
    void SetCellColoring(TCellColoring coloring);
    // Flips a Boolean cell of the current row (null becomes True), the source putting the dataset
    // into edit; false when the cell is none that can flip. What the dataset raises reaches the
    // caller and leaves the value as it was.
    bool ToggleBoolean(const QModelIndex& index);
    // Answers the dataset's asking a control to take the focus on a field (TField::FocusControl):
    // true when the view took it.
    std::function<bool(TField* field)> OnFocusControl;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits the row's field from its text; the row stays in edit until the cursor leaves it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void currentRowChanged(int row);
    void errorOccurred(const QString& message);

private:
    class TModelLink : public TDataLink {
    public:
        explicit TModelLink(DataSetModel* model) : FModel(model) {}

    protected:
        void ActiveChanged() override { FModel->Reset(); }
        void LayoutChanged() override { FModel->Reset(); }
        void DataSetChanged() override { FModel->Sync(true); }
        void DataSetScrolled(int) override { FModel->Sync(false); }
        void EditingChanged() override { FModel->Sync(true); }
        void RecordChanged(TField*) override { FModel->CurrentRowChanged(); }
        bool FocusControl(TField* field) override { return FModel->OnFocusControl && FModel->OnFocusControl(field); }

    private:
        DataSetModel* FModel;
    };

    TDataSet* DataSet() const { return FLink.Active() ? FLink.DataSet() : nullptr; }
    void Reset();
    // Takes up rows read (or dropped) since; with `contents`, every row may have changed.
    void Sync(bool contents);
    void CurrentRowChanged();
    void UpdateCurrentRow();
    struct TViewRow {
        QList<QVariant> Texts;     // display texts; a cell that cannot be shown is an empty variant
        QList<QVariant> Contents;  // check states, memo texts and pictures, by column
        QList<QVariant> Brushes;   // the colouring's colours, by column; empty without one
        QList<QVariant> Fonts;
        int RecNo = -1;
    };
    // A row's cells, read in one visit to the row.
    const TViewRow& DisplayRow(TDataSet* dataSet, int row) const;
    QVariant ContentOf(TField* field) const;
    void ContentsChanged();

    TModelLink FLink{this};
    QList<TField*> FFields;
    mutable QHash<int, TViewRow> FDisplayRows;  // emptied on every notice of the dataset
    mutable qsizetype FPictureBytes = 0;        // of the pictures FDisplayRows holds
    TCellColoring FCellColoring;
    bool FReadMemoText = false;
    bool FReadPictures = false;
    int FRows = 0;
    int FCurrentRow = -1;
};
