/*
 * Shows one cell of a caller's grid as wrapped plain text. The form is built with the shared
 * viewer helpers, and ShowCell rereads the cell when the form is shown and after each navigator
 * move on the caller's dataset.
 */
#include "uDisplayMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataSet.h"
#include "FormBuilder.h"
#include "ViewerFrame.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"

TfDisplayMemo::TfDisplayMemo(QWidget* parent) : TfFormPadrao(parent) {
    SetBoxesHold(TBoxesHold::Settings);  // a viewer: only how it shows the cell
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfDisplayMemo::buildLayout() {
    TViewerFrame frame = ViewerTop(*this, *this, "fDisplayMemo", "Memo");
    QWidget* pnlCentral = ViewerFace(*this, frame);
    Memo = Named<QPlainTextEdit>(pnlCentral, {"Memo"}, "Memo");
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the box's width, so no horizontal bar is needed; the vertical bar is hidden as
    // well.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlCentral->layout()->addWidget(Memo);

    ViewerBottom(*this, frame, "NavMemo", dtsMemo);
    NavMemo = frame.Navigator;
    btnSair = frame.btnSair;
}

// ---- 2. events ----

void TfDisplayMemo::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    // Every navigator button leads to the same reread, whichever one was pressed.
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
    // A null field and a missing one both show empty text, so the previous row's text is never
    // left showing.
    Memo->setPlainText(field && !field->IsNull() ? field->AsString() : QString());
    Memo->setFocus();
}
