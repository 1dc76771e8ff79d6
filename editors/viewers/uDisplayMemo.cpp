/*
 * Shows a grid cell's value as plain text in a dialog. buildLayout builds the whole frame itself:
 * a top panel with the object and column labels, a word-wrapped QPlainTextEdit filling the middle,
 * and a bottom panel with a navigator on dtsMemo and OK. bindEvents then connects OK and the
 * navigator. On show, and on any navigator click, ShowCell reads the field that pubDBGrid gives
 * for column pubIndex and puts its text into the memo.
 */
#include "uDisplayMemo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DataSet.h"
#include "FormBuilder.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"

using K = TControlKind;

TfDisplayMemo::TfDisplayMemo(QWidget* parent) : TfFormPadrao(parent) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfDisplayMemo::buildLayout() {
    setObjectName("fDisplayMemo");
    setWindowTitle("Memo");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The same flags and 644 × 421 size that ViewerTop gives the other viewers, so the viewers
    // open alike.
    resize(644, 421);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    auto* pnlSuperior = Named<QWidget>(this, {"pnlSuperior", K::Panel});
    pnlSuperior->setFixedHeight(42);
    auto* labels = new QGridLayout(pnlSuperior);
    labels->setContentsMargins(8, 2, 8, 2);
    labels->setVerticalSpacing(2);
    LabelMetadado = Named<QLabel>(pnlSuperior, {"LabelMetadado"}, "Metadado:");
    lblMetadado = Named<QLabel>(pnlSuperior, {"lblMetadado"}, "<Metadado>");
    LabelColuna = Named<QLabel>(pnlSuperior, {"LabelColuna"}, "Coluna:");
    lblColuna = Named<QLabel>(pnlSuperior, {"lblColuna"}, "<Coluna>");
    labels->addWidget(LabelMetadado, 0, 0);
    labels->addWidget(lblMetadado, 0, 1);
    labels->addWidget(LabelColuna, 1, 0);
    labels->addWidget(lblColuna, 1, 1);
    // Only the value column stretches, so the captions keep their width and the texts take the
    // rest of the 644-wide panel.
    labels->setColumnStretch(1, 1);
    // Added with no stretch factor, so the fixed 42-pixel panel stays on top and the memo panel
    // takes the remaining height.
    form->addWidget(pnlSuperior);

    auto* pnlCentral = Named<QWidget>(this, {"pnlCentral", K::Panel});
    auto* central = new QVBoxLayout(pnlCentral);
    central->setContentsMargins(0, 0, 0, 0);
    // The initial "Memo" text is replaced by ShowCell every time the form is shown.
    Memo = Named<QPlainTextEdit>(pnlCentral, {"Memo"}, "Memo");
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Both scroll bars are off: wrapping at the widget width means no line runs past the right
    // edge, and long text moves with the caret or the wheel.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    central->addWidget(Memo);
    // Stretch factor 1 gives the memo all the height left between the fixed 42- and 32-pixel
    // panels.
    form->addWidget(pnlCentral, 1);

    auto* pnlInferior = Named<QWidget>(this, {"pnlInferior", K::Panel});
    pnlInferior->setFixedHeight(32);
    auto* bottom = new QHBoxLayout(pnlInferior);
    bottom->setContentsMargins(4, 2, 4, 2);
    // The stretch comes before the navigator, so the navigator and OK sit at the right edge; this
    // form has no left-side box.
    bottom->addStretch(1);
    NavMemo = Named<TbsDBNavigator>(pnlInferior, {"NavMemo"});
    // First, prior, next and last only: the viewer never edits a row.
    for (int button = nbInsert; button < kNavigateButtonCount; ++button)
        NavMemo->Button(static_cast<TNavigateBtn>(button))->hide();
    // Width fixed at 120 to fit the four buttons left visible.
    NavMemo->setFixedWidth(120);
    bottom->addWidget(NavMemo);
    btnSair = Named<QPushButton>(pnlInferior, {"btnSair"}, "OK");
    btnSair->setFixedWidth(90);
    bottom->addWidget(btnSair);
    form->addWidget(pnlInferior);

    NavMemo->SetDataSource(&dtsMemo);
}

// ---- 2. events ----

void TfDisplayMemo::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    // Every navigator button reloads the cell; which button was pressed is ignored.
    NavMemo->OnClick = [this](TNavigateBtn) { NavMemoClick(); };
}

// ---- 3. handlers ----

void TfDisplayMemo::FormShow() {
    TfFormPadrao::FormShow();
    ShowCell();
}

void TfDisplayMemo::NavMemoClick() {
    ShowCell();
}

void TfDisplayMemo::ShowCell() {
    const TField* field = pubDBGrid ? pubDBGrid->ColumnField(pubIndex) : nullptr;
    // A missing field and a null field both give an empty memo; otherwise the memo shows the
    // field's string value.
    Memo->setPlainText(field && !field->IsNull() ? field->AsString() : QString());
    // Focus goes to the memo after each load, so the keyboard reaches the new text at once.
    Memo->setFocus();
}
