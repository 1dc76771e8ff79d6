// components/bzColSelect.h — the "Selecionar Colunas" dialog in which the user shows or hides the
// columns of a data grid: one check box per field of the grid's dataset, applied as it closes.
// The grid opens it without waiting (open()), so it is driven without a nested loop.
#pragma once
#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QToolBar;
class QToolButton;
class TDataSource;
class TbzDBGrid;

class TbzColSelectFrm : public QDialog {
    Q_OBJECT
public:
    explicit TbzColSelectFrm(QWidget* parent = nullptr);

    void SetbzDBGrid(TbzDBGrid* value) { FbzDBGrid = value; }
    void SetDataSource(TDataSource* value) { FDataSource = value; }
    // Lists the dataset's invisible fields too, disabled and unchecked.
    void SetShowInvisibleColumns(bool value) { FShowInvisibleColumns = value; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void bindEvents();
    void FormActivate();
    void btnSelectAllClick();
    void btnSelectNoneClick();
    // Each grid column takes the state of the entry named as its field; none checked warns instead.
    void ApplyColumns();
    QListWidgetItem* EntryOf(const QString& fieldName) const;

    TbzDBGrid* FbzDBGrid = nullptr;
    TDataSource* FDataSource = nullptr;
    bool FShowInvisibleColumns = false;
    bool FUpdateColList = true;  // off once the user cancelled

    QToolBar* ToolBar{};
    QToolButton* btnSelectAll{};
    QToolButton* btnSelectNone{};
    QListWidget* ColList{};
};
