/*
 * Edits triggers: a table box, an action box and a position edit with arrow buttons. Creation
 * takes two passes through ReadyToCreate. The first validates the four fields and calls
 * btnEditorClick, which generates a CREATE TRIGGER template, lets the user edit it in the code
 * editor and sets operacao to ScriptWaiting. The next pass finds ScriptWaiting and returns true,
 * and CreateStatement hands back the edited script from RichEdit. FScript carries the generated
 * text and the edits between passes, and the privileges action opens the grant form for the listed
 * trigger.
 */
#include "uGatilhos.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ExtractedDDL.h"
#include "Field.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "GrantForms.h"
#include "Prompter.h"
#include "PxoTriggerType.h"
#include "PxoUtils.h"
#include "StringList.h"
#include "TriggerStatements.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uEditaSynEdit.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

// The largest position: the top of the edit's validator and the clamp limit in StepPosition.
constexpr int kMaxPosition = 32767;

TEditorKind TriggerKind() {
    return {.kind = TMetadataKind::Gatilhos,
            .toolNoun = "Gatilho",
            .dropQuestion = "Eliminar o gatilho ",
            .memoViewer = true};
}

QToolButton* StepButton(QWidget* parent, const QString& name, Qt::ArrowType arrow) {
    auto* button = Named<QToolButton>(parent, {name});
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Auto-repeat keeps stepping while an arrow is held down, and NoFocus leaves focus in the
    // position edit.
    button->setFixedSize(16, 11);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TfGatilhos::TfGatilhos(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, TriggerKind(), parent) {
    Build();
    bindKindEvents();
}

// ---- 1. layout ----

void TfGatilhos::buildPanel(QGridLayout& panel) {
    btnGrants = AddToolButton("btnGrants", QString::fromUtf8("Conceder Privilégios"), QStyle::SP_DialogYesButton);

    lblTabela = Named<QLabel>(pnlParametros, {"lblTabela"}, "Tabela");
    edTabela =
        Named<TbsComboBox>(pnlParametros, {"edTabela", K::bsComboBox, 0, QString::fromUtf8("Tabela;Obrigatório")});
    edTabela->SetCharCase(ecIdentifier);  // a table's name, written as a statement writes it
    edTabela->setMinimumWidth(250);
    lblAcao = Named<QLabel>(pnlParametros, {"lblAcao"}, QString::fromUtf8("Ação"));
    edAcao = Named<TbsComboBox>(pnlParametros, {"edAcao", K::bsComboBox, 0, QString::fromUtf8("Ação;Obrigatório")});
    edAcao->addItems(TriggerStatements::Actions());
    edAcao->setMinimumWidth(250);
    lblPosicao = Named<QLabel>(pnlParametros, {"lblPosicao"}, QString::fromUtf8("Posição"));
    edPosicao = Named<TbsEdit>(pnlParametros, {"edPosicao", K::bsEdit, 0, QString::fromUtf8("Posição;Obrigatório")});
    edPosicao->setText("0");
    // Digits only, and nothing beyond what a position holds; empty stays possible, for the check.
    edPosicao->setValidator(new QIntValidator(0, kMaxPosition, edPosicao));
    edPosicao->setFixedWidth(60);
    // A pair of arrow buttons standing in for a spin control; bindKindEvents finds them by the
    // names StepButton gave them.
    UpDown1 = Named<QWidget>(pnlParametros, {"UpDown1"});
    auto* steps = new QVBoxLayout(UpDown1);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(StepButton(UpDown1, "UpDown1Up", Qt::UpArrow));
    steps->addWidget(StepButton(UpDown1, "UpDown1Down", Qt::DownArrow));
    btnEditor = Named<QPushButton>(pnlParametros, {"btnEditor", K::BitBtn}, "Editor");

    // Two columns: name and table, then action and position with the Editor button.
    panel.addWidget(lblTabela, 0, 3);
    panel.addWidget(edTabela, 0, 4);
    panel.addWidget(lblAcao, 1, 0);
    panel.addWidget(edAcao, 1, 1);
    panel.addWidget(lblPosicao, 1, 3);
    auto* position = new QHBoxLayout;
    position->setSpacing(0);
    position->addWidget(edPosicao);
    position->addWidget(UpDown1);
    position->addSpacing(12);
    position->addWidget(btnEditor);
    position->addStretch(1);
    panel.addLayout(position, 1, 4);
    // Column 2 is a fixed gap between the two label-and-field pairs; column 5 takes the spare
    // width.
    panel.setColumnMinimumWidth(2, 24);
    panel.setColumnStretch(2, 0);
    panel.setColumnStretch(5, 1);
}

// ---- 2. events ----

void TfGatilhos::bindKindEvents() {
    ConnectGuarded(btnEditor, &QPushButton::clicked, this, [this] { btnEditorClick(); });
    ConnectGuarded(btnGrants, &QAction::triggered, this, [this] { btnGrantsClick(); });
    ConnectGuarded(UpDown1->findChild<QToolButton*>("UpDown1Up"), &QToolButton::clicked, this,
                   [this] { StepPosition(1); });
    ConnectGuarded(UpDown1->findChild<QToolButton*>("UpDown1Down"), &QToolButton::clicked, this,
                   [this] { StepPosition(-1); });
}

// ---- 3. handlers ----

QString TfGatilhos::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::TriggerList(FDm.CurrentServerVersionInt, order);
}

void TfGatilhos::ListOpened(TDataSet& list) {
    // The action by the type's rule; a server of version 1.0 shows its numbers.
    if (FDm.CurrentServerVersionInt == 1000000) return;
    // FindField can return null; the column then keeps its raw numbers.
    if (TField* type = list.FindField("RDB$TRIGGER_TYPE")) {
        // Each row's numeric type is turned into action text only when it is displayed.
        type->OnGetText = [](const TField& code) { return TriggerTypeText(code.AsLargeInt()); };
        type->SetDisplayWidth(kTriggerTypeWidth);
    }
}

QString TfGatilhos::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::TriggerDetail(name);
}

void TfGatilhos::ShowDetail(TPxoQuery& row) {
    const TTriggerDetail trigger = TriggerStatements::ReadDetail(row);
    const QString table = CatalogName(trigger.table);
    // An empty table name stays empty instead of going through Written.
    edTabela->setEditText(table.isEmpty() ? table : Written(table));
    edPosicao->setText(trigger.position);
    // Kept for the "check" test in btnGrantsClick.
    TriggerSource = trigger.source;
    edAcao->setEditText(TriggerTypeText(trigger.type));
}

QStringList TfGatilhos::DDLLines(const QString& name) const {
    return TriggerLines(FDm, name);
}

void TfGatilhos::FillTables() {
    // The text shown stays as it was: only the choices are read again.
    const QString shown = edTabela->currentText();
    TStringList tables;
    FDm.PxoDatabase.GetTableNames(tables, false);
    // Signals are blocked, so clearing and refilling the box does not fire its handlers.
    const QSignalBlocker quiet(edTabela);
    edTabela->clear();
    for (const QString& table : tables.Lines()) edTabela->addItem(Written(table));
    edTabela->setEditText(shown);
}

void TfGatilhos::StepPosition(int step) {
    bool read = false;
    const int position = edPosicao->text().toInt(&read);
    // Text that does not parse counts as 0, and the result stays within 0..32767: 32767 + 1 stays
    // 32767, and 0 − 1 stays 0.
    edPosicao->setText(QString::number(std::clamp((read ? position : 0) + step, 0, kMaxPosition)));
}

QList<QWidget*> TfGatilhos::Campos() const {
    return {edNome, edTabela, edAcao, edPosicao, UpDown1, btnEditor};
}

void TfGatilhos::ClearKindFields() {
    // The table list is read only here, when the fields are cleared.
    FillTables();
    edAcao->setEditText("BEFORE INSERT");
    edPosicao->setText("0");
}

void TfGatilhos::EnableKindControls() {
    btnGrants->setEnabled(false);
}

void TfGatilhos::DisableKindControls() {
    btnGrants->setEnabled(true);
}

void TfGatilhos::btnEditorClick() {
    QString name;
    if (!ReadName(name)) return;
    edAcao->setEditText(TrimBlanks(edAcao->currentText()));
    edTabela->setEditText(TrimBlanks(edTabela->currentText()));
    // The table as the box names it: "t_ação" is that table, never its twin T_AÇÃO.
    const TTypedName table = ReadTypedName(Dialect(), edTabela->currentText());
    // A table name that cannot be read is reported, and focus returns to the box only when the box
    // can take it.
    if (!table.Made()) {
        ShowWarning("%s", {table.problem});
        if (edTabela->isVisible() && edTabela->isEnabled()) edTabela->setFocus();
        return;
    }
    // FScript builds the editor's starting text from the fresh template and from whether a script
    // is already waiting.
    const QString script = FScript.StartFrom(
        TriggerStatements::CreateTemplate(Dialect(), {name, table.name, edAcao->currentText(), edPosicao->text()}),
        operacao == TOperacao::ScriptWaiting);
    RichEdit->setPlainText(script);
    QString edited;
    try {
        edited = EditScript(FDm, "Gatilho " + Written(name), script, this);
    } catch (...) {
        operacao = TOperacao::ScriptWaiting;  // the generated script waits, as it was
        throw;
    }
    // FScript records what came back, for the next StartFrom.
    FScript.Returned(edited);
    // From here ReadyToCreate passes, and CreateStatement reads this same text from RichEdit.
    operacao = TOperacao::ScriptWaiting;
    RichEdit->setPlainText(edited);
}

bool TfGatilhos::ReadyToCreate() {
    // Trimmed first, so a name of blanks is refused as an empty one.
    edNome->setText(TrimBlanks(edNome->text()));
    const QList<QWidget*> fields = {edNome, edTabela, edAcao, edPosicao};
    for (QWidget* field : fields)
        if (!ValidateField(field)) return false;
    // Second pass: the script returned by the editor is the one that runs.
    if (operacao == TOperacao::ScriptWaiting) return true;
    btnEditorClick();  // the user confirms again to run what the editor gave back
    return false;
}

bool TfGatilhos::ValidateKindFields() {
    // The user may have changed the name inside the script, so the script is checked against the
    // name box again.
    return ScriptCreatesNewName(RichEdit->toPlainText());
}

QString TfGatilhos::CreateStatement() {
    // One entry, the whole script: the runner follows its SET TERM lines.
    return RichEdit->toPlainText();
}

void TfGatilhos::btnGrantsClick() {
    // Trimmed before the test, so a name made of blanks counts as none.
    if (TrimBlanks(edNome->text()).isEmpty()) {
        prompter().message(QString::fromUtf8("Não há gatilho selecionado!"));
        if (edNome->isVisible() && edNome->isEnabled()) edNome->setFocus();
        return;
    }
    // Meant for the triggers behind CHECK constraints: a source that mentions the word at all is
    // passed over without a word.
    if (TriggerSource.toLower().contains("check")) return;
    QString trigger;
    // The trigger's name comes from ListedObject rather than from the name box; if that fails,
    // nothing opens.
    if (!ListedObject(trigger)) return;
    OpenGrants(FDm, this, "Gatilho", trigger, {});
}
