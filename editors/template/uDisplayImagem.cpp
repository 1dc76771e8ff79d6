/*
 * Shows one cell of a caller's grid as a picture, building its face with the shared viewer helpers
 * and then connecting the boxes and navigator. Each show and each navigator move re-enables the
 * stretch box and reloads the cell from the dataset's current row. Toggling either box goes
 * through StretchPicture and SetProportional.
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

TfDisplayImagem::TfDisplayImagem(QWidget* parent) : TfFormPadrao(parent) {
    SetBoxesHold(TBoxesHold::Settings);  // a viewer: only how it shows the picture
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfDisplayImagem::buildLayout() {
    TViewerFrame frame = ViewerTop(*this, *this, "fDisplayImagem", "Imagem");
    QWidget* pnlCentral = ViewerFace(*this, frame);
    Image = Named<TImageView>(pnlCentral, {"Image"});
    Image->SetCenter(true);
    Image->SetStretch(true);  // as the form is designed; showing it switches stretching off
    pnlCentral->layout()->addWidget(Image);

    ViewerBottom(*this, frame, "NavImage", dtsImage);
    NavImage = frame.Navigator;
    btnSair = frame.btnSair;
    ViewerStretchBoxes(frame, chkStretch, chkStretchProporcional);
}

// ---- 2. events ----

void TfDisplayImagem::bindEvents() {
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(chkStretch, &QCheckBox::toggled, this, [this] { chkStretchClick(); });
    ConnectGuarded(chkStretchProporcional, &QCheckBox::toggled, this, [this] { chkStretchProporcionalClick(); });
    // The button pressed is ignored; any move just reloads the cell of the new current row.
    NavImage->OnClick = [this](TNavigateBtn) { NavImageClick(); };
}

// ---- 3. handlers ----

void TfDisplayImagem::FormShow() {
    TfFormPadrao::FormShow();
    chkStretch->setEnabled(true);
    // This applies the stretch box's state to the picture and to the proportion box before the
    // first picture is loaded.
    chkStretchClick();
    LoadImage();
}

void TfDisplayImagem::NavImageClick() {
    chkStretch->setEnabled(true);
    LoadImage();
}

void TfDisplayImagem::chkStretchClick() {
    StretchPicture(*Image, *chkStretch, *chkStretchProporcional);
    // Passed on so the picture's proportional setting matches the box after StretchPicture may
    // have cleared it.
    chkStretchProporcionalClick();
}

void TfDisplayImagem::chkStretchProporcionalClick() {
    Image->SetProportional(chkStretchProporcional->isChecked());
}

void TfDisplayImagem::LoadImage() {
    // Without a grid or a field at pubIndex the picture is emptied and the column label keeps its
    // old text.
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
