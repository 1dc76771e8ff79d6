#include "IndicesPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

QString TIndicesPage::MasterStatement() const {
    return S::Indices(FTable, PlainStatements());
}

QList<QPair<QString, QString>> TIndicesPage::MasterTitles() const {
    return {
        {"rdb$index_name", "Nome"}, {"rdb$unique_flag", QString::fromUtf8("Único")}, {"rdb$index_type", "Descendente"}};
}

QString TIndicesPage::DetailStatement(const QString& master) const {
    return S::IndexColumns(FTable, master, PlainStatements());
}

QList<QPair<QString, QString>> TIndicesPage::DetailTitles() const {
    return {{"rdb$field_position", QString::fromUtf8("Posição")},
            {"rdb$field_name", "Coluna"},
            {"rdb$index_type", "Descendente"}};
}
