// editors/template/ViewerFrame.h — what the cell viewers share around their own face: the top panel with
// the object's and the column's labels, and the bottom panel with the form's left-side boxes, the
// navigator (first, prior, next and last only) on the caller's dataset and "OK".
#pragma once
#include <QString>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TDataSource;
class TImageView;
class TbsDBNavigator;

// The top panel's labels, which callers fill: a base of every viewer form.
struct TViewerLabels {
    QLabel* LabelMetadado{};
    QLabel* lblMetadado{};
    QLabel* LabelColuna{};
    QLabel* lblColuna{};
};

struct TViewerFrame {
    QVBoxLayout* Form{};  // the form's own layout: the face goes between the two panels
    QWidget* pnlInferior{};
    QHBoxLayout* Left{};  // the bottom panel's left side, for the form's own boxes
    TbsDBNavigator* Navigator{};
    QPushButton* btnSair{};
};

// The form's caption, frame and size (644 × 421) and the top panel, its labels put in labels; the face
// is added next.
TViewerFrame ViewerTop(QWidget& form, TViewerLabels& labels, const QString& name, const QString& caption);
// The face's own panel "pnlCentral", filling the room between the two panels, its layout without margins.
QWidget* ViewerFace(QWidget& form, TViewerFrame& frame);
// The bottom panel under the face, its navigator named navigatorName and bound to source.
void ViewerBottom(QWidget& form, TViewerFrame& frame, const QString& navigatorName, TDataSource& source);

// "Expandir imagem" and "Manter proporção" on the bottom panel's left side; the second waits for the first.
void ViewerStretchBoxes(TViewerFrame& frame, QCheckBox*& stretch, QCheckBox*& proportional);
// The picture follows "Expandir imagem"; without it, "Manter proporção" is cleared and disabled.
void StretchPicture(TImageView& image, const QCheckBox& stretch, QCheckBox& proportional);
