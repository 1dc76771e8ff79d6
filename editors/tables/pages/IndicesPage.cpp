#include "IndicesPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

TIndicesPage::TIndicesPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent)
    : TMasterDetailPage(
          dm, form,
          {.name = "tabIndices",
           .masterGrid = "grdIndices",
           .detailGrid = "grdColunasIndices",
           .masterStatement = [this](const QString& table) { return S::Indices(table, PlainStatements()); },
           .masterTitles = {{"rdb$index_name", "Nome"},
                            {"rdb$unique_flag", QString::fromUtf8("Único")},
                            {"rdb$index_type", "Descendente"}},
           .detailStatement = [this](const QString& table,
                                     const QString& index) { return S::IndexColumns(table, index, PlainStatements()); },
           .detailTitles = {{"rdb$field_position", QString::fromUtf8("Posição")},
                            {"rdb$field_name", "Coluna"},
                            {"rdb$index_type", "Descendente"}}},
          parent) {}
