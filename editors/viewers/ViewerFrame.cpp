/*
 * Builds the frame shared by the cell viewer dialogs, in two calls placed around the caller's own
 * face. ViewerTop sets the form's title, window flags and size, and gives the form a vertical
 * layout with no margins. It then adds the top panel holding the two label pairs. The caller adds
 * its central widget to frame.Form, and ViewerBottom then appends the bottom panel with the Left
 * box, the navigator and OK. TViewerFrame carries the created widgets from the first call to the
 * second, so ViewerBottom needs the frame that ViewerTop returned for the same form.
 */
#include "ViewerFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "bsDBNavigator.h"

using K = TControlKind;

TViewerFrame ViewerTop(QWidget& form, const QString& name, const QString& caption) {
    TViewerFrame frame;
    form.setObjectName(name);
    form.setWindowTitle(caption);
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint);
    form.resize(644, 421);
    frame.Form = new QVBoxLayout(&form);
    frame.Form->setContentsMargins(0, 0, 0, 0);
    frame.Form->setSpacing(0);

    auto* pnlSuperior = Named<QWidget>(&form, {"pnlSuperior", K::Panel});
    pnlSuperior->setFixedHeight(42);
    auto* labels = new QGridLayout(pnlSuperior);
    labels->setContentsMargins(8, 2, 8, 2);
    labels->setVerticalSpacing(2);
    frame.LabelMetadado = Named<QLabel>(pnlSuperior, {"LabelMetadado"}, "Metadado:");
    frame.lblMetadado = Named<QLabel>(pnlSuperior, {"lblMetadado"}, "<Metadado>");
    frame.LabelColuna = Named<QLabel>(pnlSuperior, {"LabelColuna"}, "Coluna:");
    frame.lblColuna = Named<QLabel>(pnlSuperior, {"lblColuna"}, "<Coluna>");
    labels->addWidget(frame.LabelMetadado, 0, 0);
    labels->addWidget(frame.lblMetadado, 0, 1);
    labels->addWidget(frame.LabelColuna, 1, 0);
    labels->addWidget(frame.lblColuna, 1, 1);
    // Only the value column stretches, so the captions keep their width and the texts take the
    // rest of the panel.
    labels->setColumnStretch(1, 1);
    // Added with no stretch factor, so the fixed 42-pixel panel stays on top and whatever the
    // caller adds next goes below it.
    frame.Form->addWidget(pnlSuperior);
    return frame;
}

// Must follow the caller's face: the panel is appended to frame.Form, so it lands after everything
// already added there.
void ViewerBottom(QWidget& form, TViewerFrame& frame, const QString& navigatorName, TDataSource& source) {
    frame.pnlInferior = Named<QWidget>(&form, {"pnlInferior", K::Panel});
    frame.pnlInferior->setFixedHeight(32);
    auto* bottom = new QHBoxLayout(frame.pnlInferior);
    bottom->setContentsMargins(4, 2, 4, 2);
    frame.Left = new QHBoxLayout;
    bottom->addLayout(frame.Left);
    // The stretch sits between frame.Left and the navigator, which keeps the navigator and OK at
    // the right edge whatever the caller puts in Left.
    bottom->addStretch(1);
    frame.Navigator = Named<TbsDBNavigator>(frame.pnlInferior, {navigatorName});
    // First, prior, next and last only: a viewer never edits a row.
    for (int button = nbInsert; button < kNavigateButtonCount; ++button)
        frame.Navigator->Button(static_cast<TNavigateBtn>(button))->hide();
    // Four hints, one for each button still shown, in the order first, prior, next, last.
    frame.Navigator->SetHints({"Primeiro registro", "Registro anterior", QString::fromUtf8("Próximo registro"),
                               QString::fromUtf8("Último registro")});
    frame.Navigator->setFixedWidth(120);
    bottom->addWidget(frame.Navigator);
    frame.btnSair = Named<QPushButton>(frame.pnlInferior, {"btnSair"}, "OK");
    frame.btnSair->setFixedWidth(90);
    bottom->addWidget(frame.btnSair);
    frame.Form->addWidget(frame.pnlInferior);
    frame.Navigator->SetDataSource(&source);
}
