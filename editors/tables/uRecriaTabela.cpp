#include "uRecriaTabela.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "FormBuilder.h"
#include "Prompter.h"
#include "PxoUtils.h"
#include "RecreateTableDefinitions.h"
#include "RecreateTableStatements.h"
#include "bsEdit.h"
#include "ztFuncs.h"

using CreateTableStatements::kYes;
using CreateTableStatements::TColumnRow;

TfRecriaTabela::TfRecriaTabela(TfdmPxo& dm, QWidget* parent)
    : TColumnListForm(dm, "fRecriaTabela", "Recriar Tabela", false, parent) {
    HelpContext = 302;
    btnRecuperarDefinicoes = ToolAction(*ToolBar, "btnRecuperarDefinicoes",
                                        QString::fromUtf8("Recuperar Definições da Tabela"), QStyle::SP_BrowserReload);
    ConnectBusy(btnRecuperarDefinicoes, &QAction::triggered, this, [this] { btnRecuperarDefinicoesClick(); });
}

void TfRecriaTabela::FormShowSteps() {
    // A column typed straight away starts from the same values as after a type is chosen: neither
    // unique nor not null unless asked.
    LimpaCampos();
    btnRecuperarDefinicoesClick();
}

void TfRecriaTabela::btnRecuperarDefinicoesClick() {
    PageControl->setCurrentWidget(tabLista);
    ResetGrid();
    HabilitaCampos();
    FCatalog.clear();
    FCatalogRows = RecreateTableDefinitions::LoadDefinitions(FDm, edTabela->text());
    for (const TColumnRow& row : FCatalogRows) FCatalog.insert(row.Name, row);
    FillGrid(FCatalogRows);
    FRead = GridRows();
    SetOutcome({});
    if (edColuna->isVisible()) edColuna->setFocus();
}

QList<TColumnRow> TfRecriaTabela::ScriptRows() const {
    QList<TColumnRow> rows = GridRows();
    for (TColumnRow& row : rows) {
        const auto read = FCatalog.constFind(row.Name);
        if (read == FCatalog.constEnd()) continue;
        if (row.PrimaryKey == kYes) row.PrimaryKeys = read->PrimaryKeys;
        if (row.Unique == kYes) row.UniqueKeys = read->UniqueKeys;
        if (row.Null == CreateTableStatements::kNo) row.NotNullConstraint = read->NotNullConstraint;
        // The grid shows a column's first foreign key: changed there, only that one is given up.
        row.ForeignKeys = read->ForeignKeys;
        if (!row.ForeignKeys.isEmpty() &&
            (row.ReferencedTable != read->ReferencedTable || row.ReferencedColumn != read->ReferencedColumn))
            row.ForeignKeys.removeFirst();
        if (row.Default == read->Default) row.DefaultAsWritten = read->DefaultAsWritten;
        if (row.Type == read->Type) {
            row.Identity = read->Identity;
            row.IdentityStart = read->IdentityStart;
        }
    }
    return rows;
}

void TfRecriaTabela::btnConfirmarClick() {
    if (!ValidateField(edTabela) || !CheckColumnList()) return;
    const QString table = edTabela->text();
    const RecreateTableStatements::TTableExtras extras = RecreateTableDefinitions::LoadExtras(FDm, table);
    // The server never drops a table others depend on: said before anything is asked or run.
    if (!extras.Dependents.isEmpty()) {
        prompter().warning(RecreateTableStatements::DependentsMessage(Dialect(), table, extras.Dependents));
        return;
    }
    // The keys named as they come back from the list, a key the list changes among them.
    const QList<TColumnRow> rows = ScriptRows();
    if (!ConfirmDialog(RecreateTableStatements::RecreateQuestion(Dialect(), table, FCatalogRows, rows, extras), "Yes"))
        return;
    RichEdit->setPlainText(RecreateTableStatements::RecreateScript(Dialect(), table, rows, extras).join('\n'));
    // A refusal leaves the list as it was, to be corrected and confirmed again.
    if (!ExecutaDDL(QString::fromUtf8(" Tabela recriada!"))) return;
    ResetGrid();
    DesabilitaCampos();
    FCatalog.clear();
    FCatalogRows.clear();
    FRead.clear();
}

bool TfRecriaTabela::HoldsTypedWork() {
    return Editing() && (GridRows() != FRead || !edColuna->text().trimmed().isEmpty());
}

QString TfRecriaTabela::DiscardQuestion() const {
    return QString::fromUtf8("Descartar as alterações da tabela %1 em edição?")
        .arg(QuoteIdentifierIfNeeded(Dialect(), edTabela->text()));
}
