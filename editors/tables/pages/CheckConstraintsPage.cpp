/*
 * Builds the "Restrições Check" page as a constraint DDL page with a four-part layout: the table's
 * check constraints select, titles for the constraint name, trigger type, trigger name and source,
 * and a rowDDL that hands the extractor the trigger name of the query's current row. The base page
 * runs the select, and it calls rowDDL whenever the shown row changes.
 */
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
           .titles = {{"RDB$CONSTRAINT_NAME", "Nome"},
                      {"RDB$TRIGGER_TYPE", "Tipo"},
                      {"RDB$TRIGGER_NAME", "Gatilho"},
                      {"RDB$TRIGGER_SOURCE", QString::fromUtf8("Restrição")}},
           // The check constraint held by the row's trigger.
           .rowDDL =
               [this](TDataSet& row) {
                   // The trigger name goes through CatalogName before extraction, and only the
                   // etCheck lines of the eoChecks extraction are asked for.
                   return ExtractedLines(FDm, eoChecks, CatalogName(row.FieldByName("RDB$TRIGGER_NAME")->AsString()),
                                         {etCheck});
               }},
          qryDDL, dtsDDL, parent) {}
