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

QStringList TfdmPxo::GetObjectsDDL(TExtractObjectTypes kind, const QStringList& names) {
    QStringList texts = PxoExtract.ExtractObjects(kind, names);
    for (QString& text : texts) text = TrimBlanks(text);
    return texts;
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

// The texts of the names, in their order; "" for a name not found.
QStringList Picked(const QHash<QString, QString>& texts, const QStringList& names) {
    QStringList picked;
    for (const QString& name : names) picked += texts.value(CatalogName(name));
    return picked;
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

QHash<QString, QStringList> TfdmPxo::AllIndexColumns() {
    QHash<QString, QStringList> columns;
    ForEachRow(S::IndexSegments(),
               [&](TExtractRows& row) { columns[row.Trimmed("rdb$index_name")] += row.Trimmed("rdb$field_name"); });
    return columns;
}

QStringList TfdmPxo::GetIndicesSimpleDDL(const QStringList& AIndices) {
    const QHash<QString, QStringList> columns = AllIndexColumns();
    QHash<QString, QString> texts;
    ForEachRow(S::IndexDefinitions(), [&](TExtractRows& row) {
        texts.insert(row.Trimmed("rdb$index_name"), IndexText(PxoDatabase.SQLDialect(), row, [&](const QString& index) {
                         return columns.value(index);
                     }));
    });
    return Picked(texts, AIndices);
}

QStringList TfdmPxo::GetCheckConstraintsSimpleDDL(const QStringList& AConstraints) {
    QHash<QString, QString> texts;
    ForEachRow(S::CheckConstraintDefinitions(), [&](TExtractRows& row) {
        const QString name = row.Trimmed("rdb$constraint_name");
        if (!texts.contains(name)) texts.insert(name, CheckText(PxoDatabase.SQLDialect(), row));
    });
    return Picked(texts, AConstraints);
}

QStringList TfdmPxo::GetForeignKeysSimpleDDL(const QStringList& AConstraints) {
    const QHash<QString, QStringList> columns = AllIndexColumns();
    QHash<QString, QString> tables;
    ForEachRow(S::IndexConstraintTables(), [&](TExtractRows& row) {
        const QString index = row.Trimmed("rdb$index_name");
        if (!tables.contains(index)) tables.insert(index, row.Trimmed("rdb$relation_name"));
    });
    QHash<QString, QString> texts;
    ForEachRow(S::ForeignKeyDefinitions(), [&](TExtractRows& row) {
        texts.insert(row.Trimmed("rdb$constraint_name"),
                     ForeignKeyText(
                         PxoDatabase.SQLDialect(), row, [&](const QString& index) { return columns.value(index); },
                         [&](const QString& index) { return tables.value(index); }));
    });
    return Picked(texts, AConstraints);
}
