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
           .masterTitles = {{"rdb$constraint_name", "Nome"},
                            {"rdb$relation_name", "Tabela Ancestral"},
                            {"rdb$update_rule", "Regra Update"},
                            {"rdb$delete_rule", "Regra Delete"},
                            {"rdb$index_name", "Nome da FK"}},
           .detailStatement = [](const QString&,
                                 const QString& constraint) { return S::ForeignKeyColumns(constraint); },
           .detailTitles = {{"rdb$field_position", QString::fromUtf8("Posição")}, {"rdb$field_name", "Coluna"}}},
          parent) {}
