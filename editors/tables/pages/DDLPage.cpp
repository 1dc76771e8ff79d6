#include "DDLPage.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CodeEditorLook.h"
#include "ControlKind.h"
#include "Guarded.h"
#include "WindowServices.h"
#include "udmPxo.h"

TDDLPage::TDDLPage(TfFormPadrao& form, QWidget* parent) : TTablePage(form, "tabDDL", parent) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    Editor = new QsciScintilla(this);
    Editor->setObjectName("Editor");
    SetControlKind(Editor, TControlKind::SynEdit);
    Editor->setReadOnly(true);
    Editor->setMarginLineNumbers(0, true);
    Editor->setMarginWidth(0, "00000");
    Editor->setCaretLineVisible(true);
    Editor->setCaretLineBackgroundColor(QColor(255, 251, 230));  // the current line in cream
    TCodeEditorLook look = EditorLook(*Editor);
    look.font = QFont("Consolas", 10);
    look.font.setStyleHint(QFont::Monospace);
    SetEditorLook(*Editor, look);
    page->addWidget(Editor, 1);
    RichEditDDL = new QPlainTextEdit(this);
    RichEditDDL->setObjectName("RichEditDDL");
    RichEditDDL->setReadOnly(true);
    RichEditDDL->hide();
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    btnEditorScript = new QPushButton("Copiar DDL para Editor Script", this);
    btnEditorScript->setObjectName("btnEditorScript");
    bar->addWidget(btnEditorScript);
    bar->addStretch(1);
    page->addLayout(bar);
    connect(btnEditorScript, &QPushButton::clicked, this, [this] { Guarded([this] { btnEditorScriptClick(); }); });
}

void TDDLPage::Load(const QString& table) {
    FTable = table;
    RichEditDDL->clear();
    Editor->clear();
    const QStringList lines =
        ExtractedLines(eoTable, table, {etDomain, etRole, etTrigger, etForeign, etIndex, etGrant, etCheck});
    RichEditDDL->setPlainText(lines.join("\n"));
    fdmPxo().AjustaObjeto("Comandos", "Visualizacao", *Editor);
    Editor->setText(RichEditDDL->toPlainText().trimmed());
    Editor->setFocus();
}

void TDDLPage::btnEditorScriptClick() {
    WindowServices().ShowScript(RichEditDDL->toPlainText());
}
