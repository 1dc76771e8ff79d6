#include "CheckConstraintsPage.h"

#include "DataSet.h"
#include "ExtractedDDL.h"
#include "PxoUtils.h"
#include "TablePageStatements.h"

TCheckConstraintsPage::TCheckConstraintsPage(TfdmPxo& dm, TfFormPadrao& form, TPxoQuery& qryDDL, TDataSource& dtsDDL,
                                             QWidget* parent)
    : TConstraintDDLPage(
          dm, form,
          {.name = "tabCheckConstraints",
           .gridName = "grdCheckConstraints",
           .paneName = "RichEditRestricaoCheck",
           .statement = [](const QString& table) { return TablePageStatements::CheckConstraints(table); },
           .titles = {{"rdb$constraint_name", "Nome"},
                      {"rdb$trigger_type", "Tipo"},
                      {"rdb$trigger_name", "Gatilho"},
                      {"rdb$trigger_source", QString::fromUtf8("Restrição")}},
           // The check constraint held by the row's trigger.
           .rowDDL =
               [this](TDataSet& row) {
                   return ExtractedLines(FDm, eoChecks, CatalogName(row.FieldByName("rdb$trigger_name")->AsString()),
                                         {etCheck});
               }},
          qryDDL, dtsDDL, parent) {}
