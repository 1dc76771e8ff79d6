// foundation/forms/uFormPadrao.h — the base of every dialog and editor: Esc closes it (F1 too while
// the program has no help key), and every way of closing it asks first about the work it holds; its
// help context is published when it is shown or activated, the colour theme is applied when it is
// shown, its window placement and the column layouts of its grids are kept in the profile folder,
// and its input fields are checked from their tag and hint; closing it while one of its long runs is
// under way stops the run, and the form closes once the run has ended. One class for both uses: a
// modal dialog, or an editor docked into a tab of the main window.
#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

class TRunningWork;
class TbsGrid;
class TbzDBGrid;

class TfFormPadrao : public QDialog {
    Q_OBJECT
public:
    // The profile folder, the placement preference and the help context are the installed data
    // module's (fdmPxo()); the form's objectName names its files.
    explicit TfFormPadrao(QWidget* parent = nullptr);
    ~TfFormPadrao() override;

    int HelpContext = 0;           // 0 publishes the general topic, 10
    QList<QWidget*> ListaObjetos;  // the controls ValidateFields checks, in order; not owned

    // Makes the form an editor filling host (a tab page of the main window) and shows it there.
    // Closing it then hides it and emits finished, as a dialog's closing does; it has no window
    // placement of its own.
    void DockInto(QWidget& host);
    bool Docked() const { return !isWindow(); }

    // Takes the focus from the control that holds it, as emptying the form's active control does:
    // that control's leaving step runs, so what was typed there is taken before the form reads it.
    void ClearActiveControl();
    // Publishes HelpContext, or 10 when it is 0, as the data module's g_HelpContext.
    void UpdateHelpContext();
    // Beeps, then shows the text formatted with the arguments in a plain message box.
    void ShowWarning(const QString& format, const QVariantList& args = {});

    // The layout file is "<profile folder>/<form name>.ini", the section the grid's name followed by
    // the suffix. A data grid keeps visibility and width per field; a column without a stored value
    // gets width 80. A string grid keeps its column widths. A stored width that is no whole number
    // raises EConvertError.
    void LoadDBGridLayout(TbzDBGrid& grid, const QString& suffix);
    void SaveDBGridLayout(const TbzDBGrid& grid, const QString& suffix);  // nothing without a data source
    void LoadGridLayout(TbsGrid& grid, const QString& suffix);
    void SaveGridLayout(const TbsGrid& grid, const QString& suffix);

    // Checks the controls of ListaObjetos in order and stops at the first that fails: true when all
    // pass or the list is empty.
    bool ValidateFields();
    // Checks one control by its kind, tag and hint ("label;Obrigatório|Opcional;CPF|CNPJ"; tag -1 or
    // -91 required, -2 or -92 optional). A failure is shown with ShowWarning, the control takes the
    // focus when it can, and the result is false. Kinds without checks always pass.
    bool ValidateField(QWidget* control);

    // What the form's boxes and ticks hold, for its ways out: the user's work (a form asks before it
    // goes while HoldsTypedWork says it holds some), the settings of a run, a search or a view (which
    // closing drops without a word: nothing the user made is in them), or what the form hands back to
    // its opener, or to the record it edits, however it is closed.
    enum class TBoxesHold { Work, Settings, HandedBack };
    virtual TBoxesHold BoxesHold() const { return FBoxesHold; }

    // Asked before the form is closed or what it shows is replaced, whoever does it: the user (Esc,
    // its "Sair", the close box: closeEvent asks) or a step from outside (another database, a
    // disconnect, a refresh, a theme, the main window closing, another object of the tree). The form
    // settles the work it holds, asking the user first. With cancellable the user may keep the form
    // instead, and the answer is false: the step is then abandoned. By default: while the form's boxes
    // hold work and it holds typed work, DiscardQuestion with No (keep) as its default button; a form
    // that holds nothing answers true at once.
    virtual bool QueryClose(bool cancellable);
    // Closes the form without asking again: whoever closes it asked QueryClose first.
    void CloseSettled();

    // Closing runs FormClose first, whichever way the form is closed; a button that accepts or rejects
    // the form asks QueryClose first as closing does. During a run of the form the run is asked to
    // stop, and the form closes once it has ended.
    void done(int result) override;

    // The form's long runs, made at the first call.
    TRunningWork& Runs();

protected:
    void SetBoxesHold(TBoxesHold hold) { FBoxesHold = hold; }
    // What the default QueryClose asks about: whether the form holds work of the user's that closing
    // it would lose, and the question then.
    virtual bool HoldsTypedWork() { return false; }
    virtual QString DiscardQuestion() const { return {}; }
    // The values the form's boxes show (texts, picks, ticks) noted as those nothing was typed over,
    // as the form shows what it keeps; BoxValuesChanged tells whether they differ now.
    void NoteBoxValues();
    bool BoxValuesChanged() const;

    // The described steps; a derived form that adds its own calls these first.
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The form sees every key pressed in it before its controls do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString LayoutFile() const;
    QStringList BoxValues() const;
    // A press on a disabled text box of the form takes the focus from the box that holds it, so the
    // keys typed next reach no box at all.
    void LeaveForDisabledBox(QWidget* clicked);

    bool FSettled = false;  // the form is being closed after its work was asked for
    QStringList FNotedValues;
    TRunningWork* FRuns{};  // owned by the form (Qt parent)
    TBoxesHold FBoxesHold = TBoxesHold::Work;
};

// The question a step asks before it closes forms or replaces what they show: each form's
// QueryClose(true) in turn, false as soon as one is kept (the step is then abandoned). A form the
// step then closes is closed with CloseSettled, so nothing is asked twice.
bool MayCloseForms(const QList<TfFormPadrao*>& forms);
