/*
 * Builds the parts every cell viewer form shares, and each helper appends to the form's vertical
 * layout that ViewerTop creates, so the call order sets the stacking. The order is ViewerTop, then
 * ViewerFace, then ViewerBottom, giving the top panel, the face and the bottom panel.
 * ViewerStretchBoxes needs the bottom panel and its left side, so it can only follow ViewerBottom.
 * StretchPicture then keeps the picture and the two boxes in step whenever the stretch box
 * changes.
 */
#include "ViewerFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "ImageView.h"
#include "bsDBNavigator.h"

using K = TControlKind;

TViewerFrame ViewerTop(QWidget& form, TViewerLabels& labels, const QString& name, const QString& caption) {
    TViewerFrame frame;
    form.setObjectName(name);
    form.setWindowTitle(caption);
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint);
    form.resize(644, 421);
    frame.Form = new QVBoxLayout(&form);
    // With no margins or spacing, the three panels meet edge to edge and the face's own layout
    // sets any room around its widget.
    frame.Form->setContentsMargins(0, 0, 0, 0);
    frame.Form->setSpacing(0);

    auto* pnlSuperior = Named<QWidget>(&form, {"pnlSuperior", K::Panel});
    pnlSuperior->setFixedHeight(42);
    auto* grid = new QGridLayout(pnlSuperior);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(2);
    labels.LabelMetadado = Named<QLabel>(pnlSuperior, {"LabelMetadado"}, "Metadado:");
    labels.lblMetadado = Named<QLabel>(pnlSuperior, {"lblMetadado"}, "<Metadado>");
    labels.LabelColuna = Named<QLabel>(pnlSuperior, {"LabelColuna"}, "Coluna:");
    labels.lblColuna = Named<QLabel>(pnlSuperior, {"lblColuna"}, "<Coluna>");
    grid->addWidget(labels.LabelMetadado, 0, 0);
    grid->addWidget(labels.lblMetadado, 0, 1);
    grid->addWidget(labels.LabelColuna, 1, 0);
    grid->addWidget(labels.lblColuna, 1, 1);
    // Only the value column stretches, so the captions keep their width and the object and column
    // names take the rest of the row.
    grid->setColumnStretch(1, 1);
    frame.Form->addWidget(pnlSuperior);
    return frame;
}

QWidget* ViewerFace(QWidget& form, TViewerFrame& frame) {
    auto* pnlCentral = Named<QWidget>(&form, {"pnlCentral", K::Panel});
    auto* central = new QVBoxLayout(pnlCentral);
    central->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the face all the height the two fixed panels (42 and 32 pixels)
    // leave.
    frame.Form->addWidget(pnlCentral, 1);
    return pnlCentral;
}

void ViewerBottom(QWidget& form, TViewerFrame& frame, const QString& navigatorName, TDataSource& source) {
    frame.pnlInferior = Named<QWidget>(&form, {"pnlInferior", K::Panel});
    frame.pnlInferior->setFixedHeight(32);
    auto* bottom = new QHBoxLayout(frame.pnlInferior);
    bottom->setContentsMargins(4, 2, 4, 2);
    frame.Left = new QHBoxLayout;
    bottom->addLayout(frame.Left);
    // The stretch pushes the navigator and "OK" to the right edge and keeps the form's own boxes
    // on the left.
    bottom->addStretch(1);
    frame.Navigator = Named<TbsDBNavigator>(frame.pnlInferior, {navigatorName});
    // First, prior, next and last only: a viewer never edits a row.
    for (int button = nbInsert; button < kNavigateButtonCount; ++button)
        frame.Navigator->Button(static_cast<TNavigateBtn>(button))->hide();
    frame.Navigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                               QString::fromUtf8("Último registro")});
    frame.Navigator->setFixedWidth(120);
    bottom->addWidget(frame.Navigator);
    frame.btnSair = Named<QPushButton>(frame.pnlInferior, {"btnSair"}, "OK");
    frame.btnSair->setFixedWidth(90);
    bottom->addWidget(frame.btnSair);
    frame.Form->addWidget(frame.pnlInferior);
    // The navigator is bound to the caller's source, so its moves change that dataset's current
    // row.
    frame.Navigator->SetDataSource(&source);
}

void ViewerStretchBoxes(TViewerFrame& frame, QCheckBox*& stretch, QCheckBox*& proportional) {
    stretch = Named<QCheckBox>(frame.pnlInferior, {"chkStretch"}, "Expandir imagem");
    proportional =
        Named<QCheckBox>(frame.pnlInferior, {"chkStretchProporcional"}, QString::fromUtf8("Manter proporção "));
    // It starts disabled because it only has a meaning once the picture is stretched;
    // StretchPicture enables it.
    proportional->setEnabled(false);
    frame.Left->addWidget(stretch);
    frame.Left->addWidget(proportional);
}

void StretchPicture(TImageView& image, const QCheckBox& stretch, QCheckBox& proportional) {
    const bool stretched = stretch.isChecked();
    // Clearing the proportion box before disabling it means a disabled box is never left checked.
    image.SetStretch(stretched);
    if (!stretched) proportional.setChecked(false);  // its own handler ends the proportions
    proportional.setEnabled(stretched);
}
