// editors/template/ObjectDDLPage.h — an object editor's page "DDL": the extractor's text of the list's
// current object in a read-only SQL editor, the button that hands it to the main window's script
// editor, and a navigator over the list, so the text follows the list.
#pragma once
#include <QWidget>

#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QsciScintilla;
class TDataSource;
class TbsDBNavigator;

// A navigator over an editor's list: first, prior, next and last only, with their hints.
TbsDBNavigator* ListNavigator(QWidget* parent, const QString& name, TDataSource& list);

class TObjectDDLPage final : public QWidget {
    Q_OBJECT
public:
    // The copy button is named as the kind names it.
    TObjectDDLPage(TDataSource& list, const QString& copyButtonName, QWidget* parent = nullptr);

    // An object's DDL lines, in the preference look of displayed commands.
    void Load(const QStringList& lines);
    // The extractor's lines into the console's script page; nothing is run.
    void btnEditorScriptClick();

    QsciScintilla* Editor{};
    QPlainTextEdit* RichEdit{};  // the extractor's lines; hidden unless a kind shows it
    QPushButton* btnEditorScript{};
    TbsDBNavigator* DBNavigatorDDL{};
};
