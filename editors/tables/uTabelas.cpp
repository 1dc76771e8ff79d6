#include "uTabelas.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include "DataSetModel.h"

#include "CheckConstraintsPage.h"
#include "ColumnsPage.h"
#include "DBMemo.h"
#include "DDLPage.h"
#include "DataPage.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "GrantsPage.h"
#include "IndicesPage.h"
#include "ModalRunner.h"
#include "Prompter.h"
#include "ReferentialIntegrityPage.h"
#include "TableDataStatements.h"
#include "TableFormFrame.h"
#include "TriggersPage.h"
#include "UniqueConstraintsPage.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uCriaTabela.h"
#include "uDisplayImagem.h"
#include "uEditaDBMemo.h"
#include "uRecriaTabela.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

const QString kHeading = QStringLiteral("  Administrar Tabelas");
const QString kNoDatabase = QStringLiteral("Não existe banco de dados conectado!");
const QString kCommitQuestion = QStringLiteral("Confirmar atualizações pendentes?");
const QString kRollbackQuestion = QStringLiteral("Desfazer atualizações pendentes?");
const QString kDeleteQuestion = QStringLiteral("Eliminar o registro?");
const QString kPostError = QStringLiteral("DataSet Post Error!");
const QString kReadOnly =
    QStringLiteral("Tabela sem chave primária: seus registros são somente leitura, pois nada os identifica um a um.");

}  // namespace

TfTabelas::TfTabelas(TfdmPxo& dm, QWidget* parent) : TTableBrowserForm(dm, parent), FEngine(dm) {
    buildLayout();
    bindEvents();
    // An array's element column is searched by its reference (F[2]); any other column is the column
    // itself, written by the identifier rule where the search puts it.
    ArrayElementExpression = [this](const QString& shown) {
        const QString element = GetArrayElementExpression(shown);
        return element == shown ? QString() : element;
    };
}

TfTabelas::~TfTabelas() = default;

// ---- 1. layout ----

void TfTabelas::buildLayout() {
    TEditorFrame frame = BuildTop(TMetadataKind::Tabelas, kHeading);
    btnCriar = ToolAction(*ToolBar, "btnCriar", "Criar Tabela", QStyle::SP_FileDialogNewFolder);
    btnRecriar = ToolAction(*ToolBar, "btnRecriar", "Recriar Tabela", QStyle::SP_BrowserReload);
    btnEliminar = ToolAction(*ToolBar, "btnEliminar", "Eliminar Tabela", QStyle::SP_TrashIcon);

    AddTablePicker(*this, frame, "pnlTabelas", cbTabelas, chkAbrirTabelaSelecionada);
    AddPageControls(*this, frame, QString::fromUtf8("Tabelas do Usuário"), PageControl, tabPropriedades,
                    PageControlPropriedades);

    PageControlPropriedades->addTab(buildDataPage(), "Dados");
    AddPropertyPages(FDm, *this, *PageControlPropriedades);
    PageControl->setCurrentIndex(0);
    PageControlPropriedades->setCurrentIndex(0);
}

QWidget* TfTabelas::buildDataPage() {
    QVBoxLayout* page = BeginDataPage();

    DataPage::AddSearchBar(*tabDados, *page, lbField, edField, chkOrdenarColunaSelecionada);

    lblSomenteLeitura = Named<QLabel>(tabDados, {"lblSomenteLeitura"}, kReadOnly);
    lblSomenteLeitura->setWordWrap(true);
    lblSomenteLeitura->setContentsMargins(6, 2, 6, 2);
    lblSomenteLeitura->hide();
    page->addWidget(lblSomenteLeitura);

    DBGrid = DataPage::NewGrid(*tabDados);
    page->addWidget(DBGrid, 1);

    DBNavigator = Named<TbsDBNavigator>(tabDados, {"DBNavigator"});
    DBNavigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                           QString::fromUtf8("Último registro"), "Inserir", "Excluir", "Editar", "Salvar",
                           QString::fromUtf8("Cancelar edição"), "Atualizar dados"});
    DBNavigator->ConfirmDelete = false;  // the editor asks its own question
    page->addWidget(DBNavigator);

    PxoDataSet.SetBufferChunks(1000);
    BindRows();
    return tabDados;
}

// ---- 2. events ----

void TfTabelas::bindEvents() {
    BindBrowserEvents();
    ConnectGuarded(btnCriar, &QAction::triggered, this, [this] { btnCriarClick(); });
    ConnectGuarded(btnRecriar, &QAction::triggered, this, [this] { btnRecriarClick(); });
    ConnectGuarded(btnEliminar, &QAction::triggered, this, [this] { btnEliminarClick(); });
    DBNavigator->BeforeAction = [this](TNavigateBtn button) { DBNavigatorBeforeAction(button); };
    PxoDataSet.AfterOpen = [this](TDataSet*) { PxoDataSetAfterOpen(); };
    PxoDataSet.BeforeEdit = [this](TDataSet*) { FEngine.RememberKey(PxoDataSet); };
    PxoDataSet.BeforePost = [this](TDataSet*) { PxoDataSetBeforePost(); };
    PxoDataSet.OnPostError = [this](TDataSet*, EDatabaseError&, TDataAction& action) { PxoDataSetPostError(action); };
}

bool TfTabelas::eventFilter(QObject* watched, QEvent* event) {
    if (!DBGrid) return TfFormPadrao::eventFilter(watched, event);  // still being built
    if (watched == edField) {
        if (event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
            // The box then moves on to the next control, as Enter always does there.
            Guarded([this] { edFieldKeyPress(); });
        }
    } else if (GridDropEvent(watched, event)) {
        return true;
    }
    return TfFormPadrao::eventFilter(watched, event);
}

// ---- 3. handlers ----

void TfTabelas::ShowTable() {
    LoadTableList();
    ShowPickedTable();
    FEngine.DropAttachment();  // it may be on the database shown before
}

void TfTabelas::LoadTableList() {
    if (!Connected()) return;
    FillTablePicker(FDm, *cbTabelas, "usr");
}

void TfTabelas::KindReloaded() {
    const QString picked = cbTabelas->currentText();
    LoadTableList();
    const QSignalBlocker quiet(cbTabelas);
    cbTabelas->setCurrentIndex(PickerIndex(*cbTabelas, picked));
}

void TfTabelas::OpenData() {
    CloseRows();
    const TableDataStatements::TDataSetStatements s = FEngine.BuildDataSetSQL(pubMetadado);
    tsParms = s.Arrays;
    ReadRows(s);
    lblSomenteLeitura->setVisible(!FEngine.CanWrite());
    DBGrid->SetReadOnly(!FEngine.CanWrite());
    EnableSearchBox();
}

void TfTabelas::EnableSearchBox() {
    int shown = 0;
    for (int column = 0; column < DBGrid->ColumnCount(); ++column)
        if (DBGrid->ColumnVisible(column)) ++shown;
    edField->setEnabled(shown > 1);
}

bool TfTabelas::SearchData() {
    if (!PxoDataSet.Active() && xSelectSQL.isEmpty()) return false;  // no rows were ever opened
    const int dialect = FDm.PxoDatabase.SQLDialect();
    const QString shown = lbField->text();
    // Rows read again put the grid on its first column; the search column stays the one chosen,
    // also when the server refused the search.
    const auto keepColumn = qScopeGuard([&] { lbField->setText(shown); });
    if (!DataSearch::Search(PxoDataSet, dialect, DataSearch::TableSearchSelect(FDm, pubMetadado), shown,
                            edField->text(), ArrayElementExpression, xWhere, xSelect))
        return false;
    RestoreGridLayout(*this, *DBGrid, TableKey());
    return true;
}

void TfTabelas::edFieldKeyPress() {
    if (SearchData()) EnableSearchBox();
}

void TfTabelas::DBGridDragDrop() {
    SearchData();
}

void TfTabelas::DBGridDblClick() {
    if (!PxoDataSet.Active() || PxoDataSet.IsEmpty()) return;
    const TField* field = DBGrid->ColumnField(Indice);
    if (!field) return;
    if (field->DataType() == ftBlob)
        OpenImageViewer();
    else
        OpenMemoEditor();
}

void TfTabelas::OpenMemoEditor() {
    const TField* field = DBGrid->ColumnField(Indice);
    TfEditaDBMemo editor(this);
    editor.DBMemo->clear();
    editor.LabelMetadado->setText("Tabela:");
    editor.lblMetadado->setText(pubMetadado);
    editor.lblColuna->setText(field->FieldName());
    editor.chkStretch->hide();
    editor.chkStretchProporcional->hide();
    editor.dtsMemo.SetDataSet(&PxoDataSet);
    editor.pubDataType = field->DataType();
    editor.pubIndex = Indice;
    editor.pnlMemo->raise();
    editor.DBMemo->SetDataSource(&dtsGrid);
    editor.DBMemo->SetDataField(field->FieldName());
    ShowModal(editor);
}

void TfTabelas::OpenImageViewer() {
    const TField* field = DBGrid->ColumnField(Indice);
    TfDisplayImagem viewer(this);
    viewer.LabelMetadado->setText("Tabela:");
    viewer.lblMetadado->setText(pubMetadado);
    viewer.lblColuna->setText(TrimBlanks(field->FieldName()));
    viewer.dtsImage.SetDataSet(&PxoDataSet);
    viewer.pubIndex = Indice;
    viewer.pubDBGrid = DBGrid;
    viewer.chkStretch->show();
    ShowModal(viewer);
}

void TfTabelas::PxoDataSetAfterOpen() {
    SetArrayColumns();
    // Only what the engine writes can be edited; the server alone judges a missing value.
    for (int i = 0; i < PxoDataSet.FieldCount(); ++i) {
        TField* field = PxoDataSet.Fields()[i];
        field->SetRequired(false);
        const QString name = field->FieldName();
        field->SetReadOnly(!FEngine.Fields().contains(name) && GetArrayElementExpression(name) == name);
    }
}

void TfTabelas::SetArrayColumns() {
    // Rebuilt at every open, emptied for a table without arrays: an element of the table shown
    // before never stands for a column of this one.
    tsArray = FEngine.Arrays();
}

QString TfTabelas::GetArrayElementExpression(const QString& name) const {
    return ArrayColumns::GetArrayElementExpression(tsArray, name);
}

void TfTabelas::btnAbrirClick() {
    // Nothing pending is discarded without asking; a commit reopens the data itself.
    if (FEngine.Pending() && EndPendingWrites()) return;
    Reopen();
}

void TfTabelas::Reopen() {
    if (PxoDataSet.Active()) {
        PxoDataSet.CancelUpdates();
        PxoDataSet.Close();
    }
    FEngine.OpenAttachment(TRowEditingEngine::OpenDatabase(FDm));
    OpenData();
    PageControlChange();
}

void TfTabelas::btnFecharClick() {
    btnCommitClick();
    qryDDL.Close();
    PxoDataSet.Close();
    tabColumns->Close();
    tabGrants->Close();
    lbField->clear();
}

void TfTabelas::btnCommitClick() {
    ClearActiveControl();
    // A row still being typed in is posted first, so the answer covers it too.
    if (PxoDataSet.Active()) PxoDataSet.CheckBrowseMode();
    if (FEngine.Pending()) EndPendingWrites();
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

bool TfTabelas::EndPendingWrites() {
    if (AskPendingWrites(false) != Prompter::Yes) return false;
    FEngine.Commit();
    // The grid reads in the shared transaction: a new one shows the rows just committed, unless it
    // holds the user's work, which is not this editor's to end.
    FDm.RenewIdleTransaction();
    Reopen();
    FEngine.LocateRowKey(PxoDataSet);
    return true;
}

Prompter::Button TfTabelas::AskPendingWrites(bool cancellable) {
    const Prompter::Buttons buttons =
        Prompter::Yes | Prompter::No | (cancellable ? Prompter::Cancel : Prompter::NoButton);
    const Prompter::Button answer = prompter().ask(Prompter::Confirmation, kCommitQuestion, buttons, Prompter::Yes);
    if (answer == Prompter::No) {
        FEngine.Rollback();
        if (PxoDataSet.Active()) PxoDataSet.CancelUpdates();
    }
    return answer;
}

bool TfTabelas::QueryClose(bool cancellable) {
    ClearActiveControl();
    if (PxoDataSet.Active() && !Guarded([this] { PxoDataSet.CheckBrowseMode(); })) {
        if (cancellable) return false;  // the user sees why, and may still save the row
        PxoDataSet.Cancel();
    }
    if (!FEngine.Pending()) return true;
    // Closing follows: the data is not opened again.
    const Prompter::Button answer = AskPendingWrites(cancellable);
    if (answer == Prompter::Yes) FEngine.Commit();
    return answer != Prompter::Cancel;
}

void TfTabelas::btnRollbackClick() {
    ClearActiveControl();
    if (FEngine.Pending() && prompter().ask(Prompter::Confirmation, kRollbackQuestion, Prompter::Yes | Prompter::No,
                                            Prompter::Yes) == Prompter::Yes) {
        FEngine.Rollback();
        if (PxoDataSet.Active()) {
            PxoDataSet.Cancel();
            PxoDataSet.CancelUpdates();
            RestoreBookmark();
        }
    }
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

void TfTabelas::RestoreBookmark() {
    DataPage::ReturnToRow(PxoDataSet, prvBook);
}

void TfTabelas::PxoDataSetBeforePost() {
    prvBook = PxoDataSet.GetBookmark();
    FEngine.PostRow(PxoDataSet);
}

void TfTabelas::PxoDataSetPostError(TDataAction& action) {
    // The writes ran; the dataset's own refusal leaves the row being edited as it is.
    action = daAbort;
    prompter().ask(Prompter::Error, kPostError, Prompter::Ok);
}

void TfTabelas::DBNavigatorBeforeAction(TNavigateBtn button) {
    if (PxoDataSet.Active() && !PxoDataSet.IsEmpty()) prvBook = PxoDataSet.GetBookmark();
    if (button == nbDelete) {
        // Declined, nothing is sent and the row stays; confirmed, the delete waits for "Commit".
        if (!ConfirmDialog(kDeleteQuestion, "Yes")) throw EAbort();
        FEngine.PostDelete(PxoDataSet);
    } else if (button == nbRefresh) {
        // Every row is read again: the navigator's refresh of one row has nothing left to do.
        OpenData();
        throw EAbort();
    }
}

void TfTabelas::DBGridTitleClick(int column) {
    const TField* field = DBGrid->ColumnField(column);
    if (field) lbField->setText(field->FieldName());
    edField->clear();
    if (!PxoDataSet.Active() || PxoDataSet.IsEmpty() || !DBGrid->AllowSort()) {
        DBGrid->SortReset();
        return;
    }
    if (!field || field->IsBlob()) return;
    DBGrid->FLastAscDesc = DBGrid->LastSortType() == stDesc ? "desc" : "";
    const QString text =
        TableDataStatements::OrderedSelect(xSelect.isEmpty() ? xSelectSQL : xSelect, column + 1, DBGrid->FLastAscDesc);
    PxoDataSet.Close();
    PxoDataSet.SetSelectSQL({text});
    PxoDataSet.Open();
    RestoreGridLayout(*this, *DBGrid, TableKey());
}

void TfTabelas::btnCriarClick() {
    if (!Connected()) {
        prompter().message(kNoDatabase);
        return;
    }
    if (fCriaTabela && !fCriaTabela->close()) return;  // a table already typed goes only at the user's word
    fCriaTabela = new TfCriaTabela(FDm);
    DockOver(*fCriaTabela);
}

void TfTabelas::btnRecriarClick() {
    if (!Connected()) {
        prompter().message(kNoDatabase);
        return;
    }
    if (cbTabelas->currentIndex() < 0) return;  // no table to recreate, as none to drop
    // The table is dropped and made again: nothing of this editor may hold it. Pending row writes
    // are settled by their question first; kept, nothing is opened. A recreate already typed is
    // given up only when the user says so.
    if (fRecriaTabela && !fRecriaTabela->QueryClose(true)) return;
    if (!QueryClose(true)) return;
    btnFecharClick();
    FEngine.DropAttachment();
    if (fRecriaTabela) fRecriaTabela->CloseSettled();
    fRecriaTabela = new TfRecriaTabela(FDm);
    fRecriaTabela->edTabela->setText(cbTabelas->currentText());
    DockOver(*fRecriaTabela);
}

void TfTabelas::DockOver(TfFormPadrao& form) {
    form.setAttribute(Qt::WA_DeleteOnClose);
    form.setAutoFillBackground(true);  // it lies over this editor
    if (QWidget* host = parentWidget(); host && Docked()) {
        form.DockInto(*host);
        form.raise();
    } else {
        form.show();
    }
}

void TfTabelas::btnEliminarClick() {
    const int item = cbTabelas->currentIndex();
    if (item < 0) return;
    const QString table = cbTabelas->itemText(item);
    if (!ConfirmDialog("Excluir a tabela " + QuoteIdentifierIfNeeded(FDm.PxoDatabase.SQLDialect(), table) + "?", "Yes"))
        return;
    // The rows shown hold the table: they go first, the pending writes after their question.
    if (table == pubMetadado) btnFecharClick();
    const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
    // One statement, run as it is: a script's cutting at ";" would cut a name holding one.
    query->SetSQL({TableDataStatements::DropTable(FDm.PxoDatabase.SQLDialect(), table)});
    FDm.RunInSharedTransaction([&] { query->ExecSQL(); },
                               [&] {
                                   LoadTableList();
                                   WindowServices().ReloadKind(TMetadataKind::Tabelas);
                               });
}

void TfTabelas::btnSairClick() {
    close();
}

void TfTabelas::FormClose() {
    TfFormPadrao::FormClose();
    // A row that cannot be posted shows why and is given up; the writes already pending are still
    // committed or rolled back by the answer to the question.
    Guarded([this] { QueryClose(false); });
    qryDDL.Close();
    PxoDataSet.Close();
    FEngine.DropAttachment();
}
