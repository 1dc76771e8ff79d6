// editors/tables/system/uTabelasSistema.h — the system-table browser: one of the server's own tables of the
// open database, docked into the main window's system tables tab. Its rows on the page "Dados" are
// read on the program's connection; a new or deleted row waits in the dataset's cache until the user
// confirms, and is sent only to a table whose rows its key finds one by one. Its structure is on
// the table editor's eight property pages.
#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "Prompter.h"
#include "PxoQuery.h"
#include "TableBrowserForm.h"
#include "TableDataStatements.h"
#include "uFieldProperties.h"

class TfTabelasSistema final : public TTableBrowserForm {
    Q_OBJECT
public:
    explicit TfTabelasSistema(TfdmPxo& dm, QWidget* parent = nullptr);
    ~TfTabelasSistema() override;

    // TObjectEditor: a row still being typed is posted first (when it cannot be, false with cancellable, else it
    // is given up); then the question about the cached changes: Yes sends them, No drops them,
    // Cancel (only when cancellable) keeps them and answers false.
    bool QueryClose(bool cancellable) override;

    // ---- the described handlers ----
    void btnAbrirClick() override;
    void btnFecharClick() override;
    void btnCommitClick() override;
    void btnRollbackClick() override;
    void btnSairClick() override;
    void edFieldKeyPress();  // Enter: the search
    void DBGridDragDrop() override;
    void DBGridDblClick() override;
    void DBGridTitleClick(int column) override;
    // Insert starts a new row, Ctrl+Delete deletes the current one after a question, Enter posts the
    // row being inserted; true when the key was one of them.
    bool DBGridKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void DBNavigatorBeforeAction(TNavigateBtn button);
    void PxoDataSetAfterOpen();
    void PxoDataSetBeforePost();
    void PxoDataSetPostError(TDataAction& action);

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildDataPage();
    void bindEvents();

    // The table-list, caption and picker steps of showing pubMetadado.
    void ShowTable() override;
    void OpenRows() override { AbreDados(); }
    void CarregaTabelas();
    void AbreDados();
    void MontaSQLDados();
    void MontaColunasArray();
    // Runs the search text on the column lbField names: its condition joins the others, and the
    // rows are read again; when that fails, the previous statement is read again and kept.
    void Pesquisa();
    QString ConverteColunaArray(const QString& name) const;
    // The select given to the dataset, which is opened on it.
    void OpenSelect(const QString& select);
    void VoltaRegistro();
    void ExibeMemo();
    // The question about the cached changes, with Cancel when cancellable. Yes sends them and
    // commits (to a table without a key condition nothing is sent: they are dropped, with a
    // message); No drops them when dropOnNo, else keeps them cached.
    Prompter::Button AskPendingChanges(bool cancellable, bool dropOnNo);
    void SendPendingChanges();

    QList<TSelectColumn> FColumns;  // the system columns of the table open
    TableDataStatements::TDataSetStatements FStatements;
    QList<QPair<QString, QString>> FElements;  // the array elements' aliases and references
    TBookmark prvBook;
};
