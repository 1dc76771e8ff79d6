#include "CheckConstraintsPage.h"

#include "DataSet.h"
#include "ExtractedDDL.h"
#include "TablePageStatements.h"
#include "udmPxo.h"

TCheckConstraintsPage::TCheckConstraintsPage(TfFormPadrao& form, TPxoQuery& qryDDL, TDataSource& dtsDDL,
                                             QWidget* parent)
    : TConstraintDDLPage(
          form,
          {.name = "tabCheckConstraints",
           .gridName = "grdCheckConstraints",
           .paneName = "RichEditRestricaoCheck",
           .statement =
               [](const QString& table) { return TablePageStatements::CheckConstraints(table, PlainStatements()); },
           .titles = {{"rdb$constraint_name", "Nome"},
                      {"rdb$trigger_type", "Tipo"},
                      {"rdb$trigger_name", "Gatilho"},
                      {"rdb$trigger_source", QString::fromUtf8("Restrição")}},
           // The check constraint held by the row's trigger.
           .rowDDL =
               [](TDataSet& row) {
                   return ExtractedLines(fdmPxo(), eoChecks, row.FieldByName("rdb$trigger_name")->AsString().trimmed(),
                                         {etCheck});
               }},
          qryDDL, dtsDDL, parent) {}
