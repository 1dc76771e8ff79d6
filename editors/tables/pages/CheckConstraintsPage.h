// editors/tables/pages/CheckConstraintsPage.h — the page "Restrições Check": the table's check constraints with the
// triggers that hold them, and the DDL of the one selected.
#pragma once
#include "ConstraintDDLPage.h"

class TCheckConstraintsPage final : public TConstraintDDLPage {
    Q_OBJECT
public:
    TCheckConstraintsPage(TfdmPxo& dm, TfFormPadrao& form, TPxoQuery& qryDDL, TDataSource& dtsDDL,
                          QWidget* parent = nullptr);
};
