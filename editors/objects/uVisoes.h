// editors/objects/uVisoes.h — the view editor: the views of the open database with their owners, a
// view created from a select typed in an SQL editor or built from a table dragged onto it, the select
// being written (or the selected view) run into a data page to test it, and drop.
#pragma once
#include "uObjectEditorForm.h"

class QMimeData;
class TbsComboBox;

class TfVisoes final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfVisoes(TfdmPxo& dm, QWidget* parent = nullptr);

    // The select of the table chosen in edTabela, into MemoSQL; a name that is none of the list's
    // tables is refused with a message and the editor keeps its text.
    void BuildTableSelect();
    void btnExecutarClick();
    void btnGrantsClick();
    void DBGridVisaoTitleClick(int column);
    // What edTabela gives a drag: the table's name under this editor's own type.
    static QMimeData* TableDrag(const QString& table);

    QLabel* lblDono{};
    TbsEdit* edDono{};
    QLabel* lblTabela{};
    TbsComboBox* edTabela{};
    QAction* btnGrants{};
    QAction* btnExecutar{};
    QWidget* pnlSuperior{};
    QsciScintilla* MemoSQL{};
    QWidget* tabDados{};
    TbzDBGrid* DBGridVisao{};
    TbsDBNavigator* DBNavigatorVisao{};
    TPxoQuery PxoQueryVisao;
    TDataSource DataSourceVisao;

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void DisableKindControls() override;
    void StartKindCreate() override;
    void CancelKindCreate() override;
    void FillLists() override;
    void CloseKind() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDataPage();
    void bindViewEvents();
    void MemoSQLDragDrop(const QMimeData& dropped);
    void OpenData(const QString& sql);
    QString DataLayoutKey() const;  // "#" + the view shown + "#" + the database's alias

    QStringList FTables;  // the user tables the table box offers, as the catalog names them
};
