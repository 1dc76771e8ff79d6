/*
 * Form for creating a table, built on the column-list form with an added Criar Tabela action. That
 * action resets the name, fields and grid. On confirmation the form builds the create script from
 * the typed name and the grid rows, shows it in RichEdit and runs it. Typed work counts as held
 * only while editing and once something has been entered.
 */
#include "uCriaTabela.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "FormBuilder.h"
#include "PxoUtils.h"
#include "bsEdit.h"
#include "ztFuncs.h"

TfCriaTabela::TfCriaTabela(TfdmPxo& dm, QWidget* parent)
    : TColumnListForm(dm, "fCriaTabela", "Criar Tabela", true, parent) {
    HelpContext = 300;
    btnCriarTabela = ToolAction(*ToolBar, "btnCriarTabela", "Criar Tabela", QStyle::SP_FileDialogNewFolder);
    ConnectGuarded(btnCriarTabela, &QAction::triggered, this, [this] { mnuCriarTabelaClick(); });
}

void TfCriaTabela::FormShowSteps() {
    // Each time the form is shown, it starts on a fresh table.
    mnuCriarTabelaClick();
}

bool TfCriaTabela::HoldsTypedWork() {
    // Text made only of blanks does not count as typed work.
    return Editing() &&
           (!edTabela->text().trimmed().isEmpty() || !edColuna->text().trimmed().isEmpty() || !GridRows().isEmpty());
}

QString TfCriaTabela::DiscardQuestion() const {
    return QString::fromUtf8("Descartar a nova tabela em edição?");
}

void TfCriaTabela::mnuCriarTabelaClick() {
    PageControl->setCurrentWidget(tabLista);
    edTabela->clear();
    LimpaCampos();
    HabilitaCampos();
    ResetGrid();
    SetOutcome({});
    if (edTabela->isVisible()) edTabela->setFocus();
}

void TfCriaTabela::btnConfirmarClick() {
    if (!ValidateField(edTabela) || !CheckColumnList()) return;
    // The table's name as the box makes it: "t_ação" typed between double quotes is exactly that.
    const TTypedName table = ReadTypedName(Dialect(), edTabela->text());
    if (!table.Made()) {
        ShowWarning(QStringLiteral("%s"), {table.problem});
        if (edTabela->isVisible()) edTabela->setFocus();
        return;
    }
    if (!ConfirmDialog(QString::fromUtf8("Confirma a criação da tabela?"), "Yes")) return;
    // The script is placed in RichEdit before ExecutaDDL, so the statement stays visible when the
    // server refuses it.
    RichEdit->setPlainText(CreateTableStatements::CreateScript(Dialect(), table.name, GridRows()).join('\n'));
    // A refusal leaves the list as it was, to be corrected and confirmed again.
    if (!ExecutaDDL(QString::fromUtf8(" Tabela criada!"))) return;
    // After success the grid is emptied and the fields are disabled until Criar Tabela starts
    // another table.
    ResetGrid();
    DesabilitaCampos();
}
