/*
 * Builds and runs the memo editor form, which shows one field of a caller's dataset on one of two
 * stacked faces: a picture face and a text face. The constructor lays out and connects the
 * controls. FormShow binds the memo, the image and the navigator to dtsMemo, which the caller has
 * already linked to its dataset. Each navigator click then uses pubDataType to choose the face.
 * FormClose writes the memo's text into the record, where it stays pending.
 */
#include "uEditaDBMemo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "DBMemo.h"
#include "FormBuilder.h"
#include "ViewerFrame.h"
#include "bsDBNavigator.h"

using K = TControlKind;

TfEditaDBMemo::TfEditaDBMemo(QWidget* parent) : TfFormPadrao(parent) {
    SetBoxesHold(TBoxesHold::HandedBack);  // the text goes into the record as the editor closes
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfEditaDBMemo::buildLayout() {
    TViewerFrame frame = ViewerTop(*this, *this, "fEditaDBMemo", "Editor");

    // The two faces share one place: the one raised last shows.
    auto* faces = new QWidget(this);
    auto* stack = new QStackedLayout(faces);
    // StackAll keeps every face visible, so only raise() decides which face is on top; in the
    // default mode only the current widget of the stack would be shown.
    stack->setStackingMode(QStackedLayout::StackAll);
    pnlImage = Named<QWidget>(faces, {"pnlImage", K::Panel});
    auto* image = new QVBoxLayout(pnlImage);
    image->setContentsMargins(0, 0, 0, 0);
    DBImage = Named<TDBImage>(pnlImage, {"DBImage"});
    image->addWidget(DBImage);
    pnlMemo = Named<QWidget>(faces, {"pnlMemo", K::Panel});
    auto* memo = new QVBoxLayout(pnlMemo);
    memo->setContentsMargins(0, 0, 0, 0);
    DBMemo = Named<TDBMemo>(pnlMemo, {"DBMemo", K::RzDBMemo});
    DBMemo->setFont(CodeFont(8));
    QPalette navy = DBMemo->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    DBMemo->setPalette(navy);
    DBMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->addWidget(DBMemo);
    stack->addWidget(pnlImage);
    stack->addWidget(pnlMemo);
    // The text face starts on top before any navigator click has chosen a face by type.
    pnlMemo->raise();
    frame.Form->addWidget(faces, 1);

    ViewerBottom(*this, frame, "NavMemo", dtsMemo);
    NavMemo = frame.Navigator;
    btnSair = frame.btnSair;
    ViewerStretchBoxes(frame, chkStretch, chkStretchProporcional);
}

// ---- 2. events ----

void TfEditaDBMemo::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(chkStretch, &QCheckBox::toggled, this, [this] { chkStretchClick(); });
    ConnectGuarded(chkStretchProporcional, &QCheckBox::toggled, this, [this] { chkStretchProporcionalClick(); });
    NavMemo->OnClick = [this](TNavigateBtn) { NavMemoClick(); };
}

// ---- 3. handlers ----

void TfEditaDBMemo::FormShow() {
    TfFormPadrao::FormShow();
    // The caller's data field stays; the source becomes the form's own, on the caller's dataset.
    DBMemo->SetDataSource(&dtsMemo);
    DBImage->SetDataSource(&dtsMemo);
    NavMemo->SetDataSource(&dtsMemo);
    if (pnlMemo->isVisible() && pnlMemo->isEnabled()) DBMemo->setFocus();
}

void TfEditaDBMemo::FormClose() {
    TfFormPadrao::FormClose();
    // The base close step runs first; UpdateRecord then copies the memo's text into the current
    // record of the caller's dataset without posting it.
    DBMemo->UpdateRecord();
}

void TfEditaDBMemo::NavMemoClick() {
    // A blob field gets the picture face with stretching allowed, and LoadPicture reads the image
    // in; any other type gets the text face with stretching disabled.
    if (pubDataType == ftBlob) {
        chkStretch->setEnabled(true);
        pnlImage->raise();
        DBImage->LoadPicture();
    } else {
        chkStretch->setEnabled(false);
        pnlMemo->raise();
    }
    if (pnlMemo->isVisible() && pnlMemo->isEnabled()) DBMemo->setFocus();
}

void TfEditaDBMemo::chkStretchClick() {
    StretchPicture(*DBImage, *chkStretch, *chkStretchProporcional);
    // StretchPicture may reset the image's sizing, so the proportional box is applied again to
    // keep both settings in force.
    chkStretchProporcionalClick();
}

void TfEditaDBMemo::chkStretchProporcionalClick() {
    DBImage->SetProportional(chkStretchProporcional->isChecked());
}
