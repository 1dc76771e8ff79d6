/*
 * Builds the "DDL" page: a read-only SQL editor over the table's full DDL and a button that sends
 * it to the script editor. Load extracts with the extractor and extras of the Tabelas object kind.
 * It keeps the joined raw lines in a hidden plain-text pane, and from there puts the trimmed text
 * into the editor.
 */
#include "DDLPage.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "ObjectKinds.h"
#include "WindowServices.h"
#include "udmPxo.h"

TDDLPage::TDDLPage(TfFormPadrao& form, QWidget* parent) : TTablePage(form, "tabDDL", parent) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    Editor = ReadOnlySqlEditor(this, "Editor", fdmPxo());
    Editor->setCaretLineVisible(true);
    Editor->setCaretLineBackgroundColor(QColor(255, 251, 230));  // the current line in cream
    page->addWidget(Editor, 1);
    RichEditDDL = Named<QPlainTextEdit>(this, {"RichEditDDL"});
    RichEditDDL->setReadOnly(true);
    // This hidden pane holds the untrimmed DDL that btnEditorScriptClick sends.
    RichEditDDL->hide();
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    btnEditorScript = Named<QPushButton>(this, {"btnEditorScript"}, "Copiar DDL para Editor Script");
    bar->addWidget(btnEditorScript);
    bar->addStretch(1);
    page->addLayout(bar);
    ConnectGuarded(btnEditorScript, &QPushButton::clicked, this, [this] { btnEditorScriptClick(); });
}

void TDDLPage::Load(const QString& table) {
    FTable = table;
    RichEditDDL->clear();
    Editor->clear();
    const TObjectKind& kind = ObjectKind(TMetadataKind::Tabelas);
    const QStringList lines = ExtractedLines(kind.extract, table, kind.extras);
    RichEditDDL->setPlainText(lines.join("\n"));
    // The editor is adjusted by the data module's "Comandos"/"Visualizacao" setting before it
    // receives its text.
    fdmPxo().AjustaObjeto("Comandos", "Visualizacao", *Editor);
    // The editor shows the text trimmed, while the button sends the pane's text as it stands.
    Editor->setText(RichEditDDL->toPlainText().trimmed());
    Editor->setFocus();
}

void TDDLPage::btnEditorScriptClick() {
    WindowServices().ShowScript(RichEditDDL->toPlainText());
}
