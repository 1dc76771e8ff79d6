// editors/objects/uGeradores.h — the sequence editor: the user generators of the open database, a
// name-only panel, create and drop. It shows no current value and sets none.
#pragma once
#include "uObjectEditorForm.h"

class TfGeradores final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfGeradores(TfdmPxo& dm, QWidget* parent = nullptr);

protected:
    void buildPanel(QGridLayout&) override {}
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
};
