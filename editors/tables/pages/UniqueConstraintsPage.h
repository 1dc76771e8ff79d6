// editors/tables/pages/UniqueConstraintsPage.h — the page "Restrições Unique": the table's unique indices, each with
// its columns.
#pragma once
#include "MasterDetailPage.h"

class TUniqueConstraintsPage final : public TMasterDetailPage {
    Q_OBJECT
public:
    explicit TUniqueConstraintsPage(TfFormPadrao& form, QWidget* parent = nullptr)
        : TMasterDetailPage(form, "tabUniqueConstraints", "grdUniqueConstraints", "grdColunasRestricoesUnique",
                            parent) {}

protected:
    QString MasterStatement() const override;
    QList<QPair<QString, QString>> MasterTitles() const override;
    QString DetailStatement(const QString& master) const override;
    QList<QPair<QString, QString>> DetailTitles() const override;
};
