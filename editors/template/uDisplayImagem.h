// editors/template/uDisplayImagem.h — the image viewer: the blob of one cell of a caller's grid as a
// picture when it holds a bitmap or a JPEG image (anything else shows no picture), at its own size
// and centred or stretched, with a navigator that moves the caller's own dataset.
#pragma once
#include "DataSource.h"
#include "ViewerFrame.h"
#include "uFormPadrao.h"

class QCheckBox;
class QPushButton;
class TImageView;
class TbsDBNavigator;
class TbzDBGrid;

class TfDisplayImagem final : public TfFormPadrao, public TViewerLabels {
    Q_OBJECT
public:
    explicit TfDisplayImagem(QWidget* parent = nullptr);

    // The cell shown: column pubIndex of pubDBGrid in its dataset's current row.
    int pubIndex = 0;
    TbzDBGrid* pubDBGrid{};

    void NavImageClick();
    void chkStretchClick();
    void chkStretchProporcionalClick();

    TImageView* Image{};
    QCheckBox* chkStretch{};
    QCheckBox* chkStretchProporcional{};
    TbsDBNavigator* NavImage{};
    QPushButton* btnSair{};
    TDataSource dtsImage;  // the caller links it to the dataset its grid shows

protected:
    void FormShow() override;

private:
    void buildLayout();
    void bindEvents();
    // The picture of the cell in the current row; a value that is no bitmap or JPEG (an empty or
    // short one too) shows none.
    void LoadImage();
};
