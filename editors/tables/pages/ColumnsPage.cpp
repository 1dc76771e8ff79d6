#include "ColumnsPage.h"

#include <QVBoxLayout>

#include "TablePageStatements.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

namespace S = TablePageStatements;

namespace {

// One row of the column statement.
struct TCatalogColumn {
    QString Name, FieldSource, DefaultSource;
    bool NotNull = false;
    int Position = 0;
    QVariant CharSetId, CollationId;
    S::TColumnType Type;
};

QString Trimmed(TExtractRows& row, const char* field) {
    return row.AsString(field).trimmed();
}

int Number(TExtractRows& row, const char* field) {
    return row.AsInteger(field);
}

QVariant Variant(TExtractRows& row, const char* field) {
    return row.IsNull(field) ? QVariant() : QVariant(row.AsInteger(field));
}

}  // namespace

TColumnsPage::TColumnsPage(TfFormPadrao& form, QWidget* parent) : TTablePage(form, "tabColumns", parent) {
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
    TfdmPxo& dm = fdmPxo();
    Close();
    QList<TCatalogColumn> columns;
    dm.ForEachRow(S::Columns(table), [&](TExtractRows& row) {
        TCatalogColumn c;
        c.Name = Trimmed(row, "rdb$field_name");
        c.NotNull = Number(row, "rdb$null_flag") == 1;
        c.Position = Number(row, "rdb$field_position");
        c.DefaultSource = row.AsString("rdb$default_source");
        c.FieldSource = Trimmed(row, "rdb$field_source");
        c.CharSetId = Variant(row, "rdb$character_set_id");
        c.CollationId = Variant(row, "rdb$collation_id");
        c.Type = {
            Trimmed(row, "rdb$type_name"),
            Number(row, "rdb$field_precision"),
            Number(row, "rdb$field_scale"),
            Number(row, "rdb$field_sub_type"),
            Number(row, "rdb$segment_length"),
            row.IsNull("rdb$character_length") ? Number(row, "rdb$field_length") : Number(row, "rdb$character_length"),
            {}};
        columns << c;
    });
    cdsColumns.DisableControls();
    try {
        for (TCatalogColumn& c : columns) {
            QList<QPair<int, int>> bounds;
            dm.ForEachRow(S::ColumnDimensions(c.FieldSource), [&](TExtractRows& row) {
                bounds << qMakePair(Number(row, "rdb$lower_bound"), Number(row, "rdb$upper_bound"));
            });
            c.Type.Dimensions = S::DimensionText(bounds);
            QString charSet, collation;
            if (!c.CharSetId.isNull()) {
                charSet = dm.ExecutaQuery(S::CharacterSetName(c.CharSetId.toInt())).trimmed();
                if (!c.CollationId.isNull())
                    collation = dm.ExecutaQuery(S::CollationName(c.CharSetId.toInt(), c.CollationId.toInt())).trimmed();
            }
            cdsColumns.Append();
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
