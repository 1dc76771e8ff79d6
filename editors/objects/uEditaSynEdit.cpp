/*
 * Shows a SQL script in a dialog for the user to finish and hands the text back. The constructor
 * builds the layout and then wires its events; FormShow applies the preferences and puts the caret
 * after the code marker, and the caret's place goes to the status bar while line numbers are
 * shown. EditScript fills a dialog and runs it modally, or through the test runner hook when one
 * is set, returning the editor's text either way. TEditedScript decides whether a freshly
 * generated script may replace code the user wrote.
 */
#include "uEditaSynEdit.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "CodeScripts.h"
#include "FormBuilder.h"
#include "Prompter.h"
#include "bsStatusBar.h"
#include "udmPxo.h"

namespace {

// Margin 0 holds the line numbers.
constexpr int kLineNumberMargin = 0;

}  // namespace

TfEditaSynEdit::TfEditaSynEdit(TfdmPxo& dm, QWidget* parent) : TfFormPadrao(parent), FDm(dm) {
    setObjectName("fEditaSynEdit");
    SetBoxesHold(TBoxesHold::HandedBack);  // the opener takes the code however the editor is left
    // bindEvents connects widgets buildLayout creates, so the layout comes first.
    buildLayout();
    bindEvents();
}

void TfEditaSynEdit::buildLayout() {
    setWindowTitle("Editor");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(684, 421);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    auto* pnlSuperior = Named<QWidget>(this, {"pnlSuperior", TControlKind::Panel});
    pnlSuperior->setFixedHeight(30);
    auto* top = new QHBoxLayout(pnlSuperior);
    top->setContentsMargins(8, 0, 8, 0);
    lblArquivo = Named<QLabel>(pnlSuperior, {"lblArquivo"}, "<Arquivo>");
    top->addWidget(lblArquivo);
    form->addWidget(pnlSuperior);

    SynEdit = SqlEditor(this, "SynEdit", FDm);
    SynEdit->setAutoIndent(true);
    SynEdit->setIndentationsUseTabs(false);
    SynEdit->setTabIndents(true);  // smart tabs and smart tab delete
    SynEdit->setBackspaceUnindents(true);
    SynEdit->setEolMode(QsciScintilla::EolWindows);  // typed lines end as the generated ones do
    // The horizontal bar only once a line is wider than the editor.
    SynEdit->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    SynEdit->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    SynEdit->setCaretLineVisible(true);
    SynEdit->setCaretLineBackgroundColor(QColor(255, 251, 240));  // the current line in cream
    form->addWidget(SynEdit, 1);

    StatusBar = Named<TbsStatusBar>(this, {"StatusBar"});
    StatusBar->SetSizeGrip(false);
    // Two panels, 100 and 50 wide; panel 0, centred, shows the caret's place.
    for (int width : {100, 50}) StatusBar->Panels().Add()->SetWidth(width);
    StatusBar->Panels()[0].SetAlignment(taCenter);
    form->addWidget(StatusBar);

    auto* pnlInferior = Named<QWidget>(this, {"pnlInferior", TControlKind::Panel});
    pnlInferior->setFixedHeight(36);
    auto* bottom = new QHBoxLayout(pnlInferior);
    bottom->setContentsMargins(6, 4, 6, 4);
    // The first caption hides the lines, matching FLinesShown starting true.
    btnShowLines = Named<QPushButton>(pnlInferior, {"btnShowLines"}, "Ocultar linhas");
    btnSair = Named<QPushButton>(pnlInferior, {"btnSair"}, "OK");
    bottom->addWidget(btnShowLines);
    bottom->addStretch(1);
    bottom->addWidget(btnSair);
    form->addWidget(pnlInferior);
}

void TfEditaSynEdit::bindEvents() {
    ConnectGuarded(btnShowLines, &QPushButton::clicked, this, [this] { btnShowLinesClick(); });
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    // The caret's place is shown as it moves rather than on each repaint: the same moments a user
    // sees, without drawing into the status bar from a paint.
    ConnectGuarded(SynEdit, &QsciScintilla::cursorPositionChanged, this, [this] { SynEditPaint(); });
}

void TfEditaSynEdit::FormShow() {
    TfFormPadrao::FormShow();
    // Preferences are applied at show, before the caret is placed.
    FDm.AjustaObjeto("Comandos", "Visualizacao", *SynEdit);
    for (int line = 0; line < SynEdit->lines(); ++line) {
        QString text = SynEdit->text(line);
        while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
        if (text == kCodeMarker) {
            // Only the first marker counts; without one the caret stays where setText left it.
            SynEdit->setCursorPosition(line + 1, 0);
            break;
        }
    }
    // Shown at once, since the caret may not move before the user types.
    SynEditPaint();
    SynEdit->setFocus();
}

void TfEditaSynEdit::SynEditPaint() {
    // With the numbers hidden the panel is left alone; btnShowLinesClick has already cleared it.
    if (!FLinesShown) return;
    int line = 0;
    int column = 0;
    SynEdit->getCursorPosition(&line, &column);
    StatusBar->Panels()[0].SetText(QString::number(line + 1) + " : " + QString::number(column + 1));
}

void TfEditaSynEdit::btnShowLinesClick() {
    FLinesShown = !FLinesShown;
    SynEdit->setMarginLineNumbers(kLineNumberMargin, FLinesShown);
    // The width of "00000" leaves room for five digits; 0 hides the margin.
    if (FLinesShown)
        SynEdit->setMarginWidth(kLineNumberMargin, QString("00000"));
    else
        SynEdit->setMarginWidth(kLineNumberMargin, 0);
    if (FLinesShown) {
        btnShowLines->setText("Ocultar Linhas");
        SynEditPaint();
    } else {
        btnShowLines->setText("Exibir Linhas");
        StatusBar->Panels()[0].SetText({});
    }
    // The click took the focus; it goes back to the code.
    SynEdit->setFocus();
}

QString TEditedScript::StartFrom(const QString& generated, bool waiting) {
    // Line ends aside: the code comes back through a text box that writes them its own way.
    const auto same = [](QString a, QString b) { return a.remove('\r') == b.remove('\r'); };
    // Asks only when the caller holds code that differs from the last generated script; with No,
    // the default, the user's code returns and both members stay. Otherwise both are reset to the
    // new script.
    if (waiting && !same(FEdited, FGenerated) &&
        !prompter().confirm(QString::fromUtf8("O código digitado no editor será perdido. Gerar o script novamente?"),
                            Prompter::No))
        return FEdited;
    FGenerated = generated;
    FEdited = generated;
    return generated;
}

THook<TCodeEditorRunner>& CodeEditorRunnerHook() {
    // Made on first use and shared by every call.
    static THook<TCodeEditorRunner> hook;
    return hook;
}

QString EditScript(TfdmPxo& dm, const QString& heading, const QString& script, QWidget* parent) {
    TfEditaSynEdit dialog(dm, parent);
    dialog.lblArquivo->setText(heading);
    dialog.SynEdit->setText(script);
    // The user types while it is shown: no busy cursor of the step that opened it.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The guard restores the cursor on every way out, the runner path included.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (const TCodeEditorRunner runner = CodeEditorRunnerHook().Current()) {
        dialog.show();
        runner(dialog);
        // A runner may close the dialog itself; if not, it is rejected so it closes either way.
        if (dialog.isVisible()) dialog.reject();
    } else {
        dialog.exec();
    }
    // Read after the dialog closed, whether it was accepted or rejected.
    return dialog.SynEdit->text();
}
