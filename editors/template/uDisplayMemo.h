// editors/template/uDisplayMemo.h — the text viewer: the text of one cell of a caller's grid in a plain
// memo, with a navigator that moves the caller's own dataset, so the grid stands where the viewer
// ended. The memo holds a copy: nothing typed into it is written back.
#pragma once
#include "DataSource.h"
#include "ViewerFrame.h"
#include "uFormPadrao.h"

class QPlainTextEdit;
class QPushButton;
class TbsDBNavigator;
class TbzDBGrid;

class TfDisplayMemo final : public TfFormPadrao, public TViewerLabels {
    Q_OBJECT
public:
    explicit TfDisplayMemo(QWidget* parent = nullptr);

    // The cell shown: column pubIndex of pubDBGrid in its dataset's current row.
    int pubIndex = 0;
    TbzDBGrid* pubDBGrid{};

    void NavMemoClick();

    QPlainTextEdit* Memo{};
    TbsDBNavigator* NavMemo{};
    QPushButton* btnSair{};
    TDataSource dtsMemo;  // the caller links it to the dataset its grid shows

protected:
    void FormShow() override;

private:
    void buildLayout();
    void bindEvents();
    void ShowCell();
};
