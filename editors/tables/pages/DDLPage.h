// editors/tables/pages/DDLPage.h — the page "DDL": the table's whole DDL with its domains, roles,
// triggers, foreign keys, indices, privileges and checks, in a read-only SQL editor, and the button
// that hands it to the main window's script editor.
#pragma once
#include "TablePage.h"

class QPlainTextEdit;
class QPushButton;
class QsciScintilla;

class TDDLPage final : public TTablePage {
    Q_OBJECT
public:
    explicit TDDLPage(TfFormPadrao& form, QWidget* parent = nullptr);

    void Load(const QString& table) override;  // LoadDDL
    // The lines of RichEditDDL into the console's script page.
    void btnEditorScriptClick();

    QsciScintilla* Editor;
    QPlainTextEdit* RichEditDDL;  // the extractor's raw lines, never shown
    QPushButton* btnEditorScript;
};
