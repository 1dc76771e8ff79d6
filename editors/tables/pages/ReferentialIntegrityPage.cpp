/*
 * Configures a master-detail page with the table's foreign keys above, showing the referenced
 * table, the update and delete rules and the index. The selected key's columns appear below. The
 * detail select needs only the constraint name, so the table argument is ignored there.
 */
#include "ReferentialIntegrityPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

TReferentialIntegrityPage::TReferentialIntegrityPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent)
    : TMasterDetailPage(
          dm, form,
          {.name = "tabReferentialIntegrity",
           .masterGrid = "grdReferentialIntegrity",
           .detailGrid = "grdColunasIntegridade",
           .masterStatement = S::ForeignKeys,
           .masterTitles = {{"RDB$CONSTRAINT_NAME", "Nome"},
                            {"RDB$RELATION_NAME", "Tabela Ancestral"},
                            {"RDB$UPDATE_RULE", "Regra Update"},
                            {"RDB$DELETE_RULE", "Regra Delete"},
                            {"RDB$INDEX_NAME", "Nome da FK"}},
           .detailStatement = [](const QString&,
                                 const QString& constraint) { return S::ForeignKeyColumns(constraint); },
           .detailTitles = {{"RDB$FIELD_POSITION", QString::fromUtf8("Posição")}, {"RDB$FIELD_NAME", "Coluna"}}},
          parent) {}
