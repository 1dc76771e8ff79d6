// editors/objects/uPapeis.h — the role editor: the roles of the open database (with their owners
// once sorted), a name and its read-only owner, create and drop, and the privileges of the role.
#pragma once
#include "uObjectEditorForm.h"

class TfPapeis final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfPapeis(TfdmPxo& dm, QWidget* parent = nullptr);

    void btnGrantsClick();
    // After the privilege editor closed: when it granted or revoked on all objects (GrantOK), the
    // form is shown anew on its own list query.
    void AfterGrants();

    QLabel* lblDono{};
    TbsEdit* edDono{};
    QAction* btnGrants{};

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void DisableKindControls() override;
    // The role last asked for comes first: each role's list keeps a layout of its own.
    QString LayoutKeyPrefix() const override;
};
