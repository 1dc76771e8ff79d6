// editors/viewers/ViewerFrame.h — what the cell viewers share around their own face: the top panel with
// the object's and the column's labels, and the bottom panel with the form's left-side boxes, the
// navigator (first, prior, next and last only) on the caller's dataset and "OK".
#pragma once
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TDataSource;
class TbsDBNavigator;

struct TViewerFrame {
    QVBoxLayout* Form{};  // the form's own layout: the face goes between the two panels
    QLabel* LabelMetadado{};
    QLabel* lblMetadado{};
    QLabel* LabelColuna{};
    QLabel* lblColuna{};
    QWidget* pnlInferior{};
    QHBoxLayout* Left{};  // the bottom panel's left side, for the form's own boxes
    TbsDBNavigator* Navigator{};
    QPushButton* btnSair{};
};

// The form's caption, frame and size (644 × 421) and the top panel; the face is added next.
TViewerFrame ViewerTop(QWidget& form, const QString& name, const QString& caption);
// The bottom panel under the face, its navigator named navigatorName and bound to source.
void ViewerBottom(QWidget& form, TViewerFrame& frame, const QString& navigatorName, TDataSource& source);
