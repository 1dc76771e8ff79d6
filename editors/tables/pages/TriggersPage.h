// editors/tables/pages/TriggersPage.h — the page "Gatilhos": the table's triggers (the ones behind check constraints
// apart), and the DDL of the one selected.
#pragma once
#include "ConstraintDDLPage.h"

class TTriggersPage final : public TConstraintDDLPage {
    Q_OBJECT
public:
    TTriggersPage(TfdmPxo& dm, TfFormPadrao& form, TPxoQuery& qryDDL, TDataSource& dtsDDL, QWidget* parent = nullptr);
};
