#include "TriggersPage.h"

#include "DataSet.h"
#include "TablePageStatements.h"

QString TTriggersPage::Statement() const {
    return TablePageStatements::Triggers(FTable, PlainStatements());
}

QList<QPair<QString, QString>> TTriggersPage::Titles() const {
    return {{"rdb$trigger_name", "Nome"},
            {"rdb$trigger_type", "Tipo"},
            {"rdb$trigger_source", QString::fromUtf8("Expressão")},
            {"rdb$trigger_inactive", QString::fromUtf8("Situação")}};
}

QStringList TTriggersPage::RowDDL(TDataSet& row) const {
    // The trigger, then the check constraint of that name when the trigger holds one.
    const QString name = row.FieldByName("rdb$trigger_name")->AsString().trimmed();
    return ExtractedLines(eoTrigger, name, {etTrigger}) + ExtractedLines(eoChecks, name, {etCheck});
}
