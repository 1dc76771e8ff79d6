/*
 * Builds an object editor's DDL page from three parts: a read-only SQL editor that takes the
 * page's height, a hidden plain text box below it, and a bottom panel with the copy button and a
 * navigator bound to the list. Load puts the extractor's lines into the plain text box first,
 * applies the display preferences to the editor, and then copies the trimmed text into it. The
 * copy button sends the plain text box's untrimmed text to the script window, so the text always
 * comes from the last Load.
 */
#include "ObjectDDLPage.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "WindowServices.h"
#include "bsDBNavigator.h"
#include "udmPxo.h"

using K = TControlKind;

TbsDBNavigator* ListNavigator(QWidget* parent, const QString& name, TDataSource& list) {
    auto* navigator = Named<TbsDBNavigator>(parent, {name});
    navigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                         QString::fromUtf8("Último registro")});
    // Every button from nbInsert to the end of the enum is hidden, leaving the buttons before it,
    // which take the four hints above in order.
    for (int button = nbInsert; button < kNavigateButtonCount; ++button)
        navigator->Button(static_cast<TNavigateBtn>(button))->hide();
    navigator->SetDataSource(&list);
    return navigator;
}

TObjectDDLPage::TObjectDDLPage(TDataSource& list, const QString& copyButtonName, QWidget* parent) : QWidget(parent) {
    setObjectName("tabDDL");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    Editor = ReadOnlySqlEditor(this, "Editor", fdmPxo());
    Editor->setCaretLineVisible(true);
    Editor->setCaretLineBackgroundColor(QColor(255, 251, 230));  // the current line in cream
    page->addWidget(Editor, 1);
    RichEdit = Named<QPlainTextEdit>(this, {"RichEdit", K::RichEdit});
    RichEdit->setReadOnly(true);
    RichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit->hide();  // a kind that shows it shows it below the editor
    page->addWidget(RichEdit, 1);
    auto* pnlNavegadorDDL = Named<QWidget>(this, {"pnlNavegadorDDL", K::Panel});
    auto* bar = new QHBoxLayout(pnlNavegadorDDL);
    bar->setContentsMargins(4, 2, 4, 2);
    btnEditorScript = Named<QPushButton>(pnlNavegadorDDL, {copyButtonName, K::BitBtn}, "Copiar DDL para Editor Script");
    bar->addWidget(btnEditorScript);
    bar->addStretch(1);
    DBNavigatorDDL = ListNavigator(pnlNavegadorDDL, "DBNavigatorDDL", list);
    bar->addWidget(DBNavigatorDDL);
    page->addWidget(pnlNavegadorDDL);
    ConnectGuarded(btnEditorScript, &QPushButton::clicked, this, [this] { btnEditorScriptClick(); });
}

void TObjectDDLPage::Load(const QStringList& lines) {
    RichEdit->clear();
    Editor->clear();
    RichEdit->setPlainText(lines.join("\n"));
    // The editor's look is set from the preferences before its text is set.
    fdmPxo().AjustaObjeto("Comandos", "Visualizacao", *Editor);
    // The text is trimmed only here; RichEdit keeps the lines as given, and that is what the copy
    // button sends.
    Editor->setText(RichEdit->toPlainText().trimmed());
    Editor->setFocus();
}

void TObjectDDLPage::btnEditorScriptClick() {
    WindowServices().ShowScript(RichEdit->toPlainText());
}
