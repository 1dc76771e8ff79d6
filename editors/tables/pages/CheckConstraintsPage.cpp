#include "CheckConstraintsPage.h"

#include "DataSet.h"
#include "TablePageStatements.h"

QString TCheckConstraintsPage::Statement() const {
    return TablePageStatements::CheckConstraints(FTable, PlainStatements());
}

QList<QPair<QString, QString>> TCheckConstraintsPage::Titles() const {
    return {{"rdb$constraint_name", "Nome"},
            {"rdb$trigger_type", "Tipo"},
            {"rdb$trigger_name", "Gatilho"},
            {"rdb$trigger_source", QString::fromUtf8("Restrição")}};
}

QStringList TCheckConstraintsPage::RowDDL(TDataSet& row) const {
    // The check constraint held by the row's trigger.
    return ExtractedLines(eoChecks, row.FieldByName("rdb$trigger_name")->AsString().trimmed(), {etCheck});
}
