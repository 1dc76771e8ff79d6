// editors/tables/pages/UniqueConstraintsPage.h — the page "Restrições Unique": the table's unique indices, each with
// its columns.
#pragma once
#include "MasterDetailPage.h"

class TUniqueConstraintsPage final : public TMasterDetailPage {
    Q_OBJECT
public:
    explicit TUniqueConstraintsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent = nullptr);
};
