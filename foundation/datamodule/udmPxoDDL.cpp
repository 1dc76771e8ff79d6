// foundation/datamodule/udmPxoDDL.cpp — the data module's DDL texts: the extractor's, and the short ones
// it builds from the catalog for indices, check constraints and foreign keys.
#include "CatalogStatements.h"
#include "DataModuleTexts.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractQuery.h"
#include "udmPxo.h"

namespace S = CatalogStatements;

QString TfdmPxo::ExtractedDDL(TExtractObjectTypes kind, const QString& name) {
    PxoExtract.ExtractObject(kind, name, {});
    return TrimBlanks(PxoExtract.Items().Text());
}

QString TfdmPxo::GetDomainDDL(const QString& ADomain) {
    return ExtractedDDL(eoDomain, ADomain);
}

QString TfdmPxo::GetTableDDL(const QString& ATable) {
    return ExtractedDDL(eoTable, ATable);
}

QString TfdmPxo::GetViewDDL(const QString& AView) {
    return ExtractedDDL(eoView, AView);
}

QString TfdmPxo::GetProcedureDDL(const QString& AProcedure) {
    return ExtractedDDL(eoProcedure, AProcedure);
}

QString TfdmPxo::GetFunctionDDL(const QString& AFunction) {
    return ExtractedDDL(eoFunction, AFunction);
}

QString TfdmPxo::GetSequenceDDL(const QString& ASequence) {
    return ExtractedDDL(eoGenerator, ASequence);
}

QString TfdmPxo::GetExceptionDDL(const QString& AException) {
    return ExtractedDDL(eoException, AException);
}

QString TfdmPxo::GetRoleDDL(const QString& ARole) {
    return ExtractedDDL(eoRole, ARole);
}

QString TfdmPxo::GetTriggerDDL(const QString& ATrigger) {
    return ExtractedDDL(eoTrigger, ATrigger);
}

QString TfdmPxo::GetForeignKeyDDL(const QString& AConstraint) {
    return DataModuleTexts::BreakBeforeReferences(ExtractedDDL(eoForeign, AConstraint));
}

namespace {

using TColumnsOf = std::function<QStringList(const QString&)>;

QString IndexText(int dialect, TExtractRows& row, const TColumnsOf& columnsOf) {
    const QString index = row.Trimmed("rdb$index_name");
    return DataModuleTexts::IndexDDL(dialect, index, row.Trimmed("rdb$relation_name"),
                                     row.AsInteger("rdb$unique_flag") == 1, row.AsInteger("rdb$index_type") == 1,
                                     columnsOf(index), row.AsString("rdb$expression_source"),
                                     row.AsInteger("rdb$index_inactive") == 1);
}

QString CheckText(int dialect, TExtractRows& row) {
    return DataModuleTexts::CheckConstraintDDL(dialect, row.Trimmed("rdb$relation_name"),
                                               row.Trimmed("rdb$constraint_name"), row.Trimmed("rdb$trigger_source"));
}

QString ForeignKeyText(int dialect, TExtractRows& row, const TColumnsOf& columnsOf,
                       const std::function<QString(const QString&)>& tableOf) {
    const auto text = [&](const char* column) { return row.Trimmed(column); };
    DataModuleTexts::TForeignKey key;
    key.Constraint = text("rdb$constraint_name");
    key.Index = text("rdb$index_name");
    key.Table = text("rdb$relation_name");
    key.UpdateRule = text("rdb$update_rule");
    key.DeleteRule = text("rdb$delete_rule");
    const QString referencedIndex = text("rdb$foreign_key");
    key.ReferencedTable = tableOf(referencedIndex);
    key.Columns = columnsOf(key.Index);
    key.ReferencedColumns = columnsOf(referencedIndex);
    key.Descending = row.AsInteger("rdb$index_type") == RdbIndexType::Descending;
    return DataModuleTexts::ForeignKeyDDL(dialect, key);
}

}  // namespace

QString TfdmPxo::GetIndiceSimpleDDL(const QString& AIndice) {
    QString ddl;
    ForEachRow(S::IndexDefinition(AIndice), [&](TExtractRows& row) {
        ddl = IndexText(PxoDatabase.SQLDialect(), row, [this](const QString& index) { return IndexColumns(index); });
    });
    return ddl;
}

QString TfdmPxo::GetCheckConstraintSimpleDDL(const QString& AConstraint) {
    QString ddl;
    ForEachRow(S::CheckConstraintDefinition(AConstraint), [&](TExtractRows& row) {
        if (ddl.isEmpty()) ddl = CheckText(PxoDatabase.SQLDialect(), row);
    });
    return ddl;
}

QString TfdmPxo::GetForeignKeySimpleDDL(const QString& AConstraint) {
    QString ddl;
    ForEachRow(S::ForeignKeyDefinition(AConstraint), [&](TExtractRows& row) {
        ddl = ForeignKeyText(
            PxoDatabase.SQLDialect(), row, [this](const QString& index) { return IndexColumns(index); },
            [this](const QString& index) { return GetParentTableSingle(index); });
    });
    return ddl;
}
