#include "uRecriaTabela.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "FormBuilder.h"
#include "RecreateTableDefinitions.h"
#include "RecreateTableStatements.h"
#include "bsEdit.h"
#include "ztFuncs.h"

using CreateTableStatements::kYes;
using CreateTableStatements::TColumnRow;

TfRecriaTabela::TfRecriaTabela(QWidget* parent) : TColumnListForm("fRecriaTabela", "Recriar Tabela", false, parent) {
    HelpContext = 302;
    btnRecuperarDefinicoes = ToolAction(*ToolBar, "btnRecuperarDefinicoes",
                                        QString::fromUtf8("Recuperar Definições da Tabela"), QStyle::SP_BrowserReload);
    ConnectBusy(btnRecuperarDefinicoes, &QAction::triggered, this, [this] { btnRecuperarDefinicoesClick(); });
}

void TfRecriaTabela::FormShow() {
    TColumnListForm::FormShow();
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
    const QList<TColumnRow> rows = RecreateTableDefinitions::LoadDefinitions(edTabela->text());
    for (const TColumnRow& row : rows) FCatalog.insert(row.Name, row);
    FillGrid(rows);
    SetOutcome({});
    if (edColuna->isVisible()) edColuna->setFocus();
}

QList<TColumnRow> TfRecriaTabela::ScriptRows() const {
    QList<TColumnRow> rows = GridRows();
    for (TColumnRow& row : rows) {
        const auto read = FCatalog.constFind(row.Name);
        if (read == FCatalog.constEnd()) continue;
        if (row.Unique == kYes) row.UniqueConstraint = read->UniqueConstraint;
        if (row.ReferencedTable == read->ReferencedTable && row.ReferencedColumn == read->ReferencedColumn) {
            row.ForeignKeyConstraint = read->ForeignKeyConstraint;
            row.ForeignKeyPosition = read->ForeignKeyPosition;
        }
        if (row.Default == read->Default) row.DefaultAsWritten = read->DefaultAsWritten;
    }
    return rows;
}

void TfRecriaTabela::btnConfirmarClick() {
    if (!ValidateField(edTabela) || !CheckColumnList()) return;
    const QString table = edTabela->text();
    const RecreateTableStatements::TTableExtras extras = RecreateTableDefinitions::LoadExtras(table);
    if (!ConfirmDialog(RecreateTableStatements::RecreateQuestion(table, extras), "Yes")) return;
    RichEdit->setPlainText(RecreateTableStatements::RecreateScript(Dialect(), table, ScriptRows(), extras).join('\n'));
    // A refusal leaves the list as it was, to be corrected and confirmed again.
    if (!ExecutaDDL(QString::fromUtf8(" Tabela recriada!"))) return;
    ResetGrid();
    DesabilitaCampos();
    FCatalog.clear();
}
