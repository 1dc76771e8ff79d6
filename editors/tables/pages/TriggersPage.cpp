#include "TriggersPage.h"

#include "DataSet.h"
#include "ExtractedDDL.h"
#include "PxoUtils.h"
#include "TablePageStatements.h"

TTriggersPage::TTriggersPage(TfdmPxo& dm, TfFormPadrao& form, TPxoQuery& qryDDL, TDataSource& dtsDDL, QWidget* parent)
    : TConstraintDDLPage(
          dm, form,
          {.name = "tabTriggers",
           .gridName = "grdTriggers",
           .paneName = "RichEditGatilho",
           .statement =
               [this](const QString& table) { return TablePageStatements::Triggers(table, PlainStatements()); },
           .titles = {{"rdb$trigger_name", "Nome"},
                      {"rdb$trigger_type", "Tipo"},
                      {"rdb$trigger_source", QString::fromUtf8("Expressão")},
                      {"rdb$trigger_inactive", QString::fromUtf8("Situação")}},
           // The trigger, then the check constraint of that name when the trigger holds one.
           .rowDDL =
               [this](TDataSet& row) {
                   return TriggerLines(FDm, CatalogName(row.FieldByName("rdb$trigger_name")->AsString()));
               }},
          qryDDL, dtsDDL, parent) {}
