// editors/template/uEditaDBMemo.h — the memo editor: one field of a caller's dataset in a data-aware
// memo, where a change typed stays pending in the caller's row for the caller to post or drop; a
// picture face for blob fields; a navigator that moves the caller's own dataset.
#pragma once
#include "DataSetTypes.h"
#include "DataSource.h"
#include "ViewerFrame.h"
#include "uFormPadrao.h"

class QCheckBox;
class QPushButton;
class QWidget;
class TDBImage;
class TDBMemo;
class TbsDBNavigator;

class TfEditaDBMemo final : public TfFormPadrao, public TViewerLabels {
    Q_OBJECT
public:
    explicit TfEditaDBMemo(QWidget* parent = nullptr);

    TFieldType pubDataType = ftUnknown;  // the field's type: it picks the face after a move
    int pubIndex = 0;                    // the caller's grid column; the form does not read it

    void NavMemoClick();
    void chkStretchClick();
    void chkStretchProporcionalClick();

    QWidget* pnlImage{};
    TDBImage* DBImage{};
    QWidget* pnlMemo{};
    TDBMemo* DBMemo{};
    QCheckBox* chkStretch{};
    QCheckBox* chkStretchProporcional{};
    TbsDBNavigator* NavMemo{};
    QPushButton* btnSair{};
    TDataSource dtsMemo;  // the caller links it to the dataset its grid shows

protected:
    void FormShow() override;
    // What was typed is in the caller's row before the form goes, however it is closed.
    void FormClose() override;

private:
    void buildLayout();
    void bindEvents();
};
