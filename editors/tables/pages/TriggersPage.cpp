/*
 * Configures the shared constraint-DDL page for triggers. The grid is filled by the trigger
 * statement for the loaded table, and its four columns get their titles. The DDL of the selected
 * row comes from TriggerLines and is shown through the shared DDL query and source.
 */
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
           .titles = {{"RDB$TRIGGER_NAME", "Nome"},
                      {"RDB$TRIGGER_TYPE", "Tipo"},
                      {"RDB$TRIGGER_SOURCE", QString::fromUtf8("Expressão")},
                      {"RDB$TRIGGER_INACTIVE", QString::fromUtf8("Situação")}},
           // The trigger, then the check constraint of that name when the trigger holds one.
           .rowDDL =
               [this](TDataSet& row) {
                   // The row is read each time the lambda runs, so it follows whichever row the
                   // grid has selected.
                   return TriggerLines(FDm, CatalogName(row.FieldByName("RDB$TRIGGER_NAME")->AsString()));
               }},
          qryDDL, dtsDDL, parent) {}
