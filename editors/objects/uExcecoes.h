// editors/objects/uExcecoes.h — the exception editor: the user exceptions of the open database with
// their messages, a name and an upper-case message, create and drop.
#pragma once
#include "uObjectEditorForm.h"

class TfExcecoes final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfExcecoes(TfdmPxo& dm, QWidget* parent = nullptr);

    QLabel* lblMensagem{};
    TbsEdit* edMensagem{};

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
};
