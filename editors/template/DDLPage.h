// editors/template/DDLPage.h — the page "DDL" of the object editors and the table editor: one
// object's DDL in a read-only SQL editor, its current line in cream, the extractor's lines kept
// hidden beside it, and "Copiar DDL para Editor Script", which hands those lines to the main
// window's script editor. Over an editor's list a navigator beside the button moves the list, so
// the text follows it.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QsciScintilla;
class TDataSource;
class TbsDBNavigator;
class TfdmPxo;

// The names the page's controls take in the form that holds it.
struct TDDLPageNames {
    QString rawLines = QStringLiteral("RichEdit");
    QString copyButton = QStringLiteral("btnEditorScript");
};

class TDDLPage final : public QWidget {
    Q_OBJECT
public:
    // Without a list the button stands alone under the editor. The editor looks as the data module's
    // preferences say.
    TDDLPage(TfdmPxo& dm, const TDDLPageNames& names, TDataSource* list = nullptr, QWidget* parent = nullptr);

    // An object's DDL lines, in the preference look of displayed commands.
    void Load(const QStringList& lines);
    // The extractor's lines into the console's script page; nothing is run.
    void btnEditorScriptClick();

    QsciScintilla* Editor{};
    QPlainTextEdit* RichEdit{};  // the extractor's lines; hidden unless a kind shows it
    QPushButton* btnEditorScript{};
    TbsDBNavigator* DBNavigatorDDL{};  // only over a list

private:
    TfdmPxo& FDm;
};
