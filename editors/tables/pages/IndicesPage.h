// editors/tables/pages/IndicesPage.h — the page "Índices": the table's indices, each with its columns in position
// order.
#pragma once
#include "MasterDetailPage.h"

class TIndicesPage final : public TMasterDetailPage {
    Q_OBJECT
public:
    explicit TIndicesPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent = nullptr);
};
