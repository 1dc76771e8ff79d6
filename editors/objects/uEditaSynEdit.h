// editors/objects/uEditaSynEdit.h — the modal code editor in which the procedure and trigger editors
// let the user finish the CREATE scripts they generate: SQL colouring as the preferences say, line
// numbers, the caret put where the user's code goes (after the first line that is exactly the code
// marker, blanks and letter case included) and its place shown as "line : col".
#pragma once
#include <QString>
#include <functional>

#include "Scoped.h"
#include "uFormPadrao.h"

class QLabel;
class QPushButton;
class QsciScintilla;
class TbsStatusBar;
class TfdmPxo;

class TfEditaSynEdit final : public TfFormPadrao {
    Q_OBJECT
public:
    // The code looks as the data module's preferences say.
    explicit TfEditaSynEdit(TfdmPxo& dm, QWidget* parent = nullptr);

    QLabel* lblArquivo{};  // the heading the caller sets
    QsciScintilla* SynEdit{};
    TbsStatusBar* StatusBar{};  // panel 0: "line : col" while the line numbers are shown
    QPushButton* btnShowLines{};
    QPushButton* btnSair{};  // "OK"

    void btnShowLinesClick();

protected:
    void FormShow() override;

private:
    void buildLayout();
    void bindEvents();
    void SynEditPaint();  // the caret's place into panel 0; runs whenever the caret moves

    TfdmPxo& FDm;
    bool FLinesShown = true;
};

// The callers' protocol in one call: a dialog headed by heading and holding script is shown
// modally, and the edited text comes back however the dialog was closed (OK, Esc, the close box).
QString EditScript(TfdmPxo& dm, const QString& heading, const QString& script, QWidget* parent = nullptr);

// A script its caller generates for the code editor, and the code the user gave back over it: the
// user's code is never replaced by a new script unasked.
class TEditedScript {
public:
    // The text to open the code editor on, given the script just generated: that script, unless
    // code the user wrote over the one generated before still waits (waiting: the caller holds it)
    // and the user, asked, keeps it.
    QString StartFrom(const QString& generated, bool waiting);
    // What the code editor gave back.
    void Returned(const QString& edited) { FEdited = edited; }

private:
    QString FGenerated;
    QString FEdited;
};

// Tests drive the shown dialog instead of its modal loop: the runner gets it filled and shown, and
// what it leaves in the editor is the result.
using TCodeEditorRunner = std::function<void(TfEditaSynEdit&)>;
THook<TCodeEditorRunner>& CodeEditorRunnerHook();
class ScopedCodeEditorRunner : public TScopedHook<TCodeEditorRunner> {
public:
    explicit ScopedCodeEditorRunner(TCodeEditorRunner runner)
        : TScopedHook(CodeEditorRunnerHook(), std::move(runner)) {}
};
