#include "UniqueConstraintsPage.h"

#include "TablePageStatements.h"

namespace S = TablePageStatements;

TUniqueConstraintsPage::TUniqueConstraintsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent)
    : TMasterDetailPage(
          dm, form,
          {.name = "tabUniqueConstraints",
           .masterGrid = "grdUniqueConstraints",
           .detailGrid = "grdColunasRestricoesUnique",
           .masterStatement = S::UniqueConstraints,
           .masterTitles = {{"rdb$index_name", QString::fromUtf8("Índice")}},
           .detailStatement = S::UniqueConstraintColumns,
           .detailTitles = {{"rdb$field_position", QString::fromUtf8("Posição")}, {"rdb$field_name", "Coluna"}}},
          parent) {}
