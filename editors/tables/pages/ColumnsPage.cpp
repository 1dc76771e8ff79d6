/*
 * Builds the "Colunas" page as an in-memory table of eight fields behind a grid. Load first
 * collects every column of the table, then for each one runs up to three more selects: its
 * dimensions, its character set name and its collation name. It then appends one row with the
 * composed type text. Close empties the rows, and Load calls it first so a new table never mixes
 * with the last one.
 */
#include "ColumnsPage.h"

#include <QVBoxLayout>

#include "TablePageStatements.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

namespace S = TablePageStatements;

TColumnsPage::TColumnsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent)
    : TTablePage(dm, form, "tabColumns", parent) {
    // Each entry gives a field's name, type, size and grid label. The smallint takes size 0, and
    // the labels are UTF-8 literals decoded with fromUtf8.
    const struct {
        const char* name;
        TFieldType type;
        int size;
        const char* label;
    } fields[] = {
        {"numero", ftSmallint, 0, "Número"},
        {"nome", ftString, 31, "Nome"},
        {"tipo", ftString, 40, "Tipo"},
        {"caractere", ftString, 31, "Caracteres (Charset)"},
        {"ordenacao", ftString, 31, "Ordenação"},
        {"nulo", ftString, 8, "Permite Nulo?"},
        {"default", ftString, 255, "Valor Padrão"},
        {"dominio", ftString, 31, "Domínio"},
    };
    for (const auto& f : fields) cdsColumns.AddFieldDef(f.name, f.type, f.size, QString::fromUtf8(f.label));
    // Indexing on "numero" keeps the rows in column position order whatever order they are
    // appended in.
    cdsColumns.SetIndexFieldName("numero");
    cdsColumns.CreateDataSet();
    dtsColumns.SetDataSet(&cdsColumns);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    grdColumns = NewGrid("grdColumns");
    grdColumns->SetDataSource(&dtsColumns);
    page->addWidget(grdColumns);
}

void TColumnsPage::Close() {
    if (cdsColumns.Active()) cdsColumns.EmptyDataSet();
}

void TColumnsPage::Load(const QString& table) {
    FTable = table;
    Close();
    QList<S::TStoredColumn> columns;
    // All column rows are read before any per-column select runs, so the nested selects never
    // interleave with this row loop.
    FDm.ForEachRow(S::Columns(table), [&](TExtractRows& row) { columns << S::ReadColumn(row); });
    cdsColumns.DisableControls();
    try {
        for (S::TStoredColumn& c : columns) {
            QList<QPair<int, int>> bounds;
            FDm.ForEachRow(S::ColumnDimensions(c.FieldSource),
                           [&](TExtractRows& row) { bounds << S::ReadDimension(row); });
            // Bounds {(1,3),(0,4)} give "[3,0:4]", and TypeText then appends that to the type, as
            // in "INTEGER[3,0:4]".
            c.Type.Dimensions = S::DimensionText(bounds);
            QString charSet, collation;
            // A collation is looked up only under a stored character set, so a collation number
            // without a character set leaves both cells empty.
            if (c.CharSetId) {
                charSet = FDm.ExecutaQuery(S::CharacterSetName(*c.CharSetId)).trimmed();
                if (c.CollationId)
                    collation = FDm.ExecutaQuery(S::CollationName(*c.CharSetId, *c.CollationId)).trimmed();
            }
            cdsColumns.Append();
            // The catalog counts positions from 0, and the page counts from 1: position 0 shows as
            // 1.
            cdsColumns.FieldByName("numero")->SetAsInteger(c.Position + 1);
            cdsColumns.FieldByName("nome")->SetAsString(c.Name);
            cdsColumns.FieldByName("tipo")->SetAsString(S::TypeText(c.Type));
            cdsColumns.FieldByName("caractere")->SetAsString(charSet);
            cdsColumns.FieldByName("ordenacao")->SetAsString(collation);
            cdsColumns.FieldByName("nulo")->SetAsString(c.NotNull ? "NOT NULL" : "");
            cdsColumns.FieldByName("default")->SetAsString(c.DefaultSource);
            cdsColumns.FieldByName("dominio")->SetAsString(c.FieldSource);
            cdsColumns.Post();
        }
    } catch (...) {
        if (cdsColumns.State() == dsInsert) cdsColumns.Cancel();
        cdsColumns.EnableControls();
        throw;
    }
    cdsColumns.First();
    cdsColumns.EnableControls();
    LoadLayout(*grdColumns);
}
