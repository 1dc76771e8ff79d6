/*
 * Shows a grid cell's value as a picture in a dialog built on the shared viewer frame. The
 * constructor lays out a TImageView between ViewerTop and ViewerBottom and then connects OK, the
 * two check boxes and the navigator. When the form is shown, it enables chkStretch, applies both
 * boxes' state to the image and loads the cell; every navigator click loads the cell again. The
 * cell is the field that pubDBGrid gives for column pubIndex, and its bytes are turned into a
 * picture by BlobPicture. The proportion box can only be used while stretching is on.
 */
#include "uDisplayImagem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "DataSet.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "ImageView.h"
#include "ViewerFrame.h"
#include "bsDBNavigator.h"
#include "bzDBGrid.h"

using K = TControlKind;

TfDisplayImagem::TfDisplayImagem(QWidget* parent) : TfFormPadrao(parent) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfDisplayImagem::buildLayout() {
    // ViewerTop must run first, because it installs the form layout that the central panel and
    // ViewerBottom add to.
    TViewerFrame frame = ViewerTop(*this, "fDisplayImagem", "Imagem");
    LabelMetadado = frame.LabelMetadado;
    lblMetadado = frame.lblMetadado;
    LabelColuna = frame.LabelColuna;
    lblColuna = frame.lblColuna;

    auto* pnlCentral = Named<QWidget>(this, {"pnlCentral", K::Panel});
    auto* central = new QVBoxLayout(pnlCentral);
    central->setContentsMargins(0, 0, 0, 0);
    Image = Named<TImageView>(pnlCentral, {"Image"});
    Image->SetCenter(true);
    Image->SetStretch(true);  // as the form is designed; showing it switches stretching off
    central->addWidget(Image);
    // Stretch factor 1 gives the image panel all the height left between the fixed 42- and
    // 32-pixel panels.
    frame.Form->addWidget(pnlCentral, 1);

    ViewerBottom(*this, frame, "NavImage", dtsImage);
    NavImage = frame.Navigator;
    btnSair = frame.btnSair;
    chkStretch = Named<QCheckBox>(frame.pnlInferior, {"chkStretch"}, "Expandir imagem");
    chkStretchProporcional =
        Named<QCheckBox>(frame.pnlInferior, {"chkStretchProporcional"}, QString::fromUtf8("Manter proporção "));
    // Stays disabled until chkStretch is checked; chkStretchClick keeps the two boxes in step from
    // then on.
    chkStretchProporcional->setEnabled(false);
    // Both boxes go on the bottom panel's left side, ahead of the stretch that pushes the
    // navigator and OK to the right.
    frame.Left->addWidget(chkStretch);
    frame.Left->addWidget(chkStretchProporcional);
}

// ---- 2. events ----

void TfDisplayImagem::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(chkStretch, &QCheckBox::toggled, this, [this] { chkStretchClick(); });
    ConnectGuarded(chkStretchProporcional, &QCheckBox::toggled, this, [this] { chkStretchProporcionalClick(); });
    // Every navigator button reloads the picture; which button was pressed is ignored.
    NavImage->OnClick = [this](TNavigateBtn) { NavImageClick(); };
}

// ---- 3. handlers ----

void TfDisplayImagem::FormShow() {
    TfFormPadrao::FormShow();
    chkStretch->setEnabled(true);
    // Called directly so the image takes the boxes' current state on each show, replacing the
    // stretched setting the layout started with.
    chkStretchClick();
    LoadImage();
}

void TfDisplayImagem::NavImageClick() {
    chkStretch->setEnabled(true);
    LoadImage();
}

void TfDisplayImagem::chkStretchClick() {
    const bool stretch = chkStretch->isChecked();
    Image->SetStretch(stretch);
    if (!stretch) chkStretchProporcional->setChecked(false);  // its own handler ends the proportions
    chkStretchProporcional->setEnabled(stretch);
    // Runs whether or not setChecked changed anything, so the image always ends up with the
    // proportion setting the box shows.
    chkStretchProporcionalClick();
}

void TfDisplayImagem::chkStretchProporcionalClick() {
    Image->SetProportional(chkStretchProporcional->isChecked());
}

void TfDisplayImagem::LoadImage() {
    // A missing grid and a missing field are treated alike: the picture is emptied and the column
    // label keeps its previous text.
    const TField* field = pubDBGrid ? pubDBGrid->ColumnField(pubIndex) : nullptr;
    if (!field) {
        Image->SetPicture({});
        return;
    }
    lblColuna->setText(TrimBlanks(field->FieldName()));
    // Emptied first: a value that starts like a picture and does not read shows its error and nothing.
    Image->SetPicture({});
    Image->SetPicture(BlobPicture(field->AsBytes()));
}
