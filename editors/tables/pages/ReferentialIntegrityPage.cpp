#include "ReferentialIntegrityPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

QString TReferentialIntegrityPage::MasterStatement() const {
    return S::ForeignKeys(FTable);
}

QList<QPair<QString, QString>> TReferentialIntegrityPage::MasterTitles() const {
    return {{"rdb$constraint_name", "Nome"},
            {"rdb$relation_name", "Tabela Ancestral"},
            {"rdb$update_rule", "Regra Update"},
            {"rdb$delete_rule", "Regra Delete"},
            {"rdb$index_name", "Nome da FK"}};
}

QString TReferentialIntegrityPage::DetailStatement(const QString& master) const {
    return S::ForeignKeyColumns(master);
}

QList<QPair<QString, QString>> TReferentialIntegrityPage::DetailTitles() const {
    return {{"rdb$field_position", QString::fromUtf8("Posição")}, {"rdb$field_name", "Coluna"}};
}
