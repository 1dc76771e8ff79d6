#include "UniqueConstraintsPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

QString TUniqueConstraintsPage::MasterStatement() const {
    return S::UniqueConstraints(FTable);
}

QList<QPair<QString, QString>> TUniqueConstraintsPage::MasterTitles() const {
    return {{"rdb$index_name", QString::fromUtf8("Índice")}};
}

QString TUniqueConstraintsPage::DetailStatement(const QString& master) const {
    return S::UniqueConstraintColumns(FTable, master);
}

QList<QPair<QString, QString>> TUniqueConstraintsPage::DetailTitles() const {
    return {{"rdb$field_position", QString::fromUtf8("Posição")}, {"rdb$field_name", "Coluna"}};
}
