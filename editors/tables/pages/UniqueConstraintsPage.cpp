/*
 * Fills the generic master-detail page with the unique-constraint statements. The master grid
 * lists the table's unique indices, and the detail grid lists the selected index's columns with
 * their positions.
 */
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
           .masterTitles = {{"RDB$INDEX_NAME", QString::fromUtf8("Índice")}},
           .detailStatement = S::UniqueConstraintColumns,
           .detailTitles = {{"RDB$FIELD_POSITION", QString::fromUtf8("Posição")}, {"RDB$FIELD_NAME", "Coluna"}}},
          parent) {}
