// editors/tables/pages/ReferentialIntegrityPage.h — the page "Integridade Referencial": the table's foreign keys with
// the tables they refer to and their rules, each with its columns.
#pragma once
#include "MasterDetailPage.h"

class TReferentialIntegrityPage final : public TMasterDetailPage {
    Q_OBJECT
public:
    explicit TReferentialIntegrityPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent = nullptr);
};
