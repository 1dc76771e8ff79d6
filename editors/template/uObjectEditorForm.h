// editors/template/uObjectEditorForm.h — what every object editor on the template shares: the list of
// the kind's objects with the selected one's attributes in an edit panel and its DDL on a second tab,
// the mode machine, creating an object from the panel and dropping one of the list through the data
// module's shared-transaction frame, the status texts, the kind's change flag and the main window's
// reload of the kind, title sorting and the list grid's layout. A kind gives only its panel's fields,
// its list and detail reads, its create statement and its texts.
#pragma once
#include <QList>
#include <QString>
#include <QStyle>

#include "DDLPage.h"
#include "DataModuleTexts.h"
#include "DataSource.h"
#include "EditorRegistry.h"
#include "ObjectCatalogStatements.h"
#include "ObjectKinds.h"
#include "PxoQuery.h"
#include "uFormPadrao.h"

class QAction;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QsciScintilla;
class TbsDBNavigator;
class TbsEdit;
class TbsStatusBar;
class TbzDBGrid;
class TfdmPxo;

// What only a kind's editor shows or does; the rest of the kind's facts (its names, caption, heading,
// help topic, DDL extraction, change flag) are its object kind row, ObjectKind(kind).
struct TEditorKind {
    TMetadataKind kind;
    QString toolNoun;         // the toolbar's hints: "Criar Gerador", "Excluir Gerador"
    QString dropQuestion;     // followed by the name and "?": "Eliminar a sequência "
    bool memoViewer = false;  // a double click on the list shows the cell in the text viewer
    bool columnChooser = true;
    QString copyButtonName = QStringLiteral("btnEditorScript");
    bool listEnablesName = true;  // a list reload enables edNome when it has rows, so a name can be typed
};

// The editor's mode, kept in operacao.
enum class TOperacao {
    Browse,         // the list's object shown read-only
    FirstLoad,      // the first show reading the list
    Create,         // an object being typed in the panel
    ScriptWaiting,  // a two-pass kind's generated script edited and waiting to run
    Cancelled,      // a create given up without a row to return to, until the list is read again
};
// The mode's marker, the mode as text where it is written out (diagnostics, test output).
QString OperacaoText(TOperacao mode);

class TObjectEditorForm : public TfFormPadrao, public TObjectEditor {
    Q_OBJECT
public:
    using TListOrder = ObjectCatalogStatements::TListOrder;

    // The kind's object kind gives its noun, gender, extraction and change flag. A kind's
    // constructor calls Build, which lays out the form with the kind's panel. The editor works on the
    // data module's open database.
    TObjectEditorForm(TfdmPxo& dm, const TEditorKind& kind, QWidget* parent = nullptr);
    ~TObjectEditorForm() override;

    // ---- the main window's side ----
    TfFormPadrao& Form() override { return *this; }
    // Shows pubMetadado; an object being created is given up (the main window asked QueryClose first).
    void Refresh() override;
    // Re-queries the list in browse mode, the object the panel showed shown again (the first row when
    // it is gone): leaving the tab or the editor and coming back chooses no other object. In create
    // mode nothing, so what is typed survives.
    void RecuperaDados() override;
    // Makes the object named pubMetadado (exactly: SameName) the current row and loads it into the
    // panel, and refreshes the DDL tab; a name the list does not hold leaves the list's row and the
    // panel as they were. A list a commit elsewhere closed is read again first.
    void MyFormShow();

    // ---- the described handlers ----
    void PageControlChange();
    void btnCriarClick();
    void btnConfirmarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void DBNavigatorDDLClick();
    void btnSairClick();
    void DBGridTitleClick(int column);
    void DBGridCellClick(int column);
    void DBGridEditButtonClick();

    const TEditorKind& Kind() const { return FKind; }
    QString Status() const;  // panel 2: the outcome of the last create or drop

    TOperacao operacao = TOperacao::Browse;
    // An object being typed in, or a two-pass kind's script of one waiting to run.
    bool Creating() const { return operacao == TOperacao::Create || operacao == TOperacao::ScriptWaiting; }
    int Indice = 0;  // the list column last clicked

    // ---- controls and components, named as described ----
    QLabel* StaticText{};
    QToolBar* ToolBar{};
    QAction* btnSair{};
    QAction* btnCriar{};
    QAction* btnExcluir{};
    QWidget* pnlParametros{};
    QLabel* lblNome{};
    TbsEdit* edNome{};
    QPushButton* btnConfirmar{};
    QPushButton* btnCancelar{};
    TbsStatusBar* StatusBar{};
    QTabWidget* PageControl{};
    QWidget* tabLista{};
    TDDLPage* tabDDL{};
    TbzDBGrid* DBGrid{};
    TbsDBNavigator* DBNavigator{};
    QsciScintilla* Editor{};
    QPlainTextEdit* RichEdit{};  // the DDL page's, as all the DDL tab's controls below
    QPushButton* btnEditorScript{};
    TbsDBNavigator* DBNavigatorDDL{};
    TPxoQuery PxoQuery;
    TDataSource DataSource;

protected:
    TfdmPxo& FDm;

    // ---- what a kind gives ----
    // Its fields below edNome, from row 1 of the panel's grid (label column 0, field column 1).
    virtual void buildPanel(QGridLayout& panel) = 0;
    // Its list: in its name order, or ordered by a clicked column.
    virtual QString ListStatement(TListOrder order) const = 0;
    // After the list opened: the texts and titles of its columns that show catalog codes.
    virtual void ListOpened(TDataSet& /*list*/) {}
    // The read of one object (its exact name), and the copy of its row into the panel's fields
    // beyond edNome, which the template writes.
    virtual QString DetailStatement(const QString& name) const = 0;
    virtual void ShowDetail(TPxoQuery& row) = 0;
    // As every read of an object starts, before its rows come: a kind whose read gives one row per
    // part (a procedure's parameters) empties what the rows fill, since an object of no parts gives none.
    virtual void BeginDetail(const QString& /*name*/) {}
    // The kind's required fields beyond edNome, checked in order after it; false stops the create.
    virtual bool ValidateKindFields() { return true; }
    // The create text of what the panel holds, for NewName(), after edNome was checked and read.
    virtual QString CreateStatement() = 0;
    // The DDL tab's lines for the list's object: the extractor's, with the kind's extras.
    virtual QStringList DDLLines(const QString& name) const;
    // The attribute fields that create mode enables: edNome by default.
    virtual QList<QWidget*> Campos() const;
    // Lists a kind fills as it is first shown (character sets, ...).
    virtual void FillLists() {}

    // ---- what a kind adds to the template's steps ----
    // The template calls each inside its own step, after its part unless said otherwise, so a kind
    // never calls the template.
    // LimpaCampos: the kind empties its fields and puts its defaults into them.
    virtual void ClearKindFields() {}
    // HabilitaCampos and DesabilitaCampos: the kind's own buttons and controls beside Campos.
    virtual void EnableKindControls() {}
    virtual void DisableKindControls() {}
    // btnCriarClick, once create mode is set up; btnCancelarClick, once the create is given up.
    virtual void StartKindCreate() {}
    virtual void CancelKindCreate() {}
    // FormClose: what the kind keeps or closes beside the list.
    virtual void CloseKind() {}
    // Asked before Confirmar checks and runs the create: a two-pass kind's first pass generates the
    // script and answers false, so the create waits for the next Confirmar.
    virtual bool ReadyToCreate() { return true; }
    // Put before the list grid's layout key, for a kind whose list layout is kept per object asked for.
    virtual QString LayoutKeyPrefix() const { return {}; }

    // An object being created lives only in the panel (and, for the two-pass kinds, in the script
    // waiting to run): closing the editor or showing another object asks before it is lost.
    bool HoldsTypedWork() override { return Creating(); }
    QString DiscardQuestion() const override;
    // Browsing, the name box only names the object "Excluir" drops.
    TBoxesHold BoxesHold() const override { return Creating() ? TBoxesHold::Work : TBoxesHold::Settings; }

    // edNome emptied, then the kind's fields.
    void LimpaCampos();
    // The fields enabled or disabled and the buttons by the mode, then the kind's controls.
    void HabilitaCampos();
    void DesabilitaCampos();
    // The list grid's layout section after "DBGrid": the kind's prefix, "#" and the database's alias.
    QString LayoutKey() const;

    // Lays the form out (buildPanel adds the kind's fields) and connects its events; the kind's
    // constructor calls it once.
    void Build();
    // A tool button after "Excluir", as a kind adds one (in buildPanel).
    QAction* AddToolButton(const QString& name, const QString& hint, QStyle::StandardPixmap glyph);
    // After Build: upper (pnlParametros, or a panel holding it) above a splitter, and below it a panel
    // of that name with the status bar and the pages, which take the height the form gains.
    QSplitter* SplitPanels(QWidget* upper, const QString& lowerName);
    int Dialect() const;
    // A name as the editor writes it in its name box and its messages: the one identifier rule, so
    // what is shown reads back as that name.
    QString Written(const QString& name) const;
    // The name edNome makes (ReadTypedName): false, after saying why, when it is empty (the field
    // check) or makes no name exactly; the focus then goes back to the box.
    bool ReadName(QString& name);
    // The object of the list the name box names, exactly, made the list's current row: false, after
    // saying why, when the box makes no name or the list holds no such object. The list is read again
    // first when a commit elsewhere closed it. What Excluir drops and the other steps on the shown
    // object (privileges, a view's test) act on.
    bool ListedObject(QString& name);
    // The name of the object being created, read from edNome as Confirmar began.
    const QString& NewName() const { return FNewName; }
    // For a two-pass kind's ValidateKindFields: whether the script waiting to run creates NewName()
    // (ObjectEditorStatements::CreatedName, a script naming none passing); else, after saying which
    // it creates, false: a name changed after the script was written creates nothing under another.
    bool ScriptCreatesNewName(const QString& script);
    // Fills the shown form: pubMetadado's name, the status panels, the kind's lists, the list with
    // its object current and the fields read-only. Run at the first show, and again by a kind that
    // shows itself anew; the list query is the form's own, so nothing is built again.
    void ShowStep();

    void FormShow() override;
    void FormClose() final;

private:
    void buildLayout();
    void bindEvents();
    void CarregaMetadado(const QString& name);
    void DadosAfterScroll();
    void PreparaInclusao();
    void OpenList(const QString& sql);
    // Makes the row of exactly that name current (IndexOfName); false, the row unchanged, without one.
    bool LocateName(const QString& name);
    // The current row's name, as the catalog holds it without its padding.
    QString CurrentName();
    // In browse mode, a list a commit elsewhere closed is opened again, the panel left as it is.
    void EnsureList();
    // After each create or drop attempt: the list, the kind's flag and the main window's tree.
    void AfterChange(bool created);
    // The create or drop outcome and the object-not-found warning, the name as Written.
    QString Outcome(const QString& name, bool created) const;
    QString NotFound(const QString& name) const;
    // How the question about the shared transaction's other work names a create or a drop.
    DataModuleTexts::TOperationNames OperationNames(const QString& name, bool created) const;

    const TEditorKind FKind;
    const TObjectKind& FObject;
    QString FNewName;
    QString FShownObject;  // the object whose detail the panel holds, exactly; empty once it is cleared
    TBookmark book;
    bool FNoScroll = false;
    bool FShown = false;
    bool FReopening = false;  // OpenList is closing and opening the list
};
