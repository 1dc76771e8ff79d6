// editors/tables/pages/ReferentialIntegrityPage.h — the page "Integridade Referencial": the table's foreign keys with
// the tables they refer to and their rules, each with its columns.
#pragma once
#include "MasterDetailPage.h"

class TReferentialIntegrityPage final : public TMasterDetailPage {
    Q_OBJECT
public:
    explicit TReferentialIntegrityPage(TfFormPadrao& form, QWidget* parent = nullptr)
        : TMasterDetailPage(form, "tabReferentialIntegrity", "grdReferentialIntegrity", "grdColunasIntegridade",
                            parent) {}

protected:
    QString MasterStatement() const override;
    QList<QPair<QString, QString>> MasterTitles() const override;
    QString DetailStatement(const QString& master) const override;
    QList<QPair<QString, QString>> DetailTitles() const override;
};
