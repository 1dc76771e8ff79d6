/*
 * Configures a master-detail page with the table's indices above and the selected index's columns
 * below. Both selects are built through PlainStatements() each time they run, so flag numbers or
 * texts follow the connected server at each load.
 */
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
           .masterTitles = {{"RDB$INDEX_NAME", "Nome"},
                            {"RDB$UNIQUE_FLAG", QString::fromUtf8("Único")},
                            {"RDB$INDEX_TYPE", "Descendente"}},
           .detailStatement = [this](const QString& table,
                                     const QString& index) { return S::IndexColumns(table, index, PlainStatements()); },
           .detailTitles = {{"RDB$FIELD_POSITION", QString::fromUtf8("Posição")},
                            {"RDB$FIELD_NAME", "Coluna"},
                            {"RDB$INDEX_TYPE", "Descendente"}}},
          parent) {}
