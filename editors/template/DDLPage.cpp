/*
 * Builds the DDL page: a read-only SQL editor, a hidden plain-text copy of the DDL lines, and a
 * button that sends that copy to the main window's script editor. When a list data source is
 * given, the button shares a named panel with a navigator over that list. Load fills the hidden
 * copy first and then shows its trimmed text in the editor, so the button always sends the lines
 * as joined, not as trimmed.
 */
#include "DDLPage.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "WindowServices.h"
#include "bsDBNavigator.h"
#include "udmPxo.h"

using K = TControlKind;

TDDLPage::TDDLPage(TfdmPxo& dm, const TDDLPageNames& names, TDataSource* list, QWidget* parent)
    : QWidget(parent), FDm(dm) {
    setObjectName("tabDDL");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    if (list) page->setSpacing(0);  // the navigator's panel sits close under the editor
    Editor = ReadOnlySqlEditor(this, "Editor", FDm);
    Editor->setCaretLineVisible(true);
    Editor->setCaretLineBackgroundColor(QColor(255, 251, 230));  // the current line in cream
    page->addWidget(Editor, 1);
    RichEdit = Named<QPlainTextEdit>(this, {names.rawLines, K::RichEdit});
    RichEdit->setReadOnly(true);
    RichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit->hide();  // a kind that shows it shows it below the editor
    page->addWidget(RichEdit, 1);
    // With a list, the button and navigator sit in a named panel widget; without one, the button
    // sits in a bare layout directly on the page.
    if (list) {
        auto* pnlNavegadorDDL = Named<QWidget>(this, {"pnlNavegadorDDL", K::Panel});
        auto* bar = new QHBoxLayout(pnlNavegadorDDL);
        bar->setContentsMargins(4, 2, 4, 2);
        btnEditorScript =
            Named<QPushButton>(pnlNavegadorDDL, {names.copyButton, K::BitBtn}, "Copiar DDL para Editor Script");
        bar->addWidget(btnEditorScript);
        bar->addStretch(1);
        DBNavigatorDDL = ListNavigator(pnlNavegadorDDL, "DBNavigatorDDL", *list);
        bar->addWidget(DBNavigatorDDL);
        page->addWidget(pnlNavegadorDDL);
    } else {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(4, 4, 4, 4);
        btnEditorScript = Named<QPushButton>(this, {names.copyButton, K::BitBtn}, "Copiar DDL para Editor Script");
        bar->addWidget(btnEditorScript);
        bar->addStretch(1);
        page->addLayout(bar);
    }
    // One connection serves the button whichever branch built it.
    ConnectGuarded(btnEditorScript, &QPushButton::clicked, this, [this] { btnEditorScriptClick(); });
}

void TDDLPage::Load(const QStringList& lines) {
    RichEdit->clear();
    Editor->clear();
    RichEdit->setPlainText(lines.join("\n"));
    FDm.AjustaObjeto("Comandos", "Visualizacao", *Editor);
    // The editor takes its text from the hidden copy, trimmed, after the preference look is
    // applied.
    Editor->setText(RichEdit->toPlainText().trimmed());
    Editor->setFocus();
}

void TDDLPage::btnEditorScriptClick() {
    // The untrimmed joined lines are handed over as they are; nothing is executed.
    WindowServices().ShowScript(RichEdit->toPlainText());
}
