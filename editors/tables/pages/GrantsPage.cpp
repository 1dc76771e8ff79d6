/*
 * Builds the "Privilégios" page: an in-memory table of one grantee per row, with five
 * three-character right cells that fit "Sim" and "Não". Load reads the catalog's (grantee,
 * privilege letter) pairs, folds them through FoldGrants and appends one row per folded grantee.
 * Close empties the rows, and Load calls it before reading.
 */
#include "GrantsPage.h"

#include <QVBoxLayout>

#include "TablePageStatements.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

namespace S = TablePageStatements;

TGrantsPage::TGrantsPage(TfdmPxo& dm, TfFormPadrao& form, QWidget* parent) : TTablePage(dm, form, "tabGrants", parent) {
    cdsGrants.AddFieldDef("usuario", ftString, 31, QString::fromUtf8("Usuário"));
    cdsGrants.AddFieldDef("select", ftString, 3, "Select");
    cdsGrants.AddFieldDef("update", ftString, 3, "Update");
    cdsGrants.AddFieldDef("delete", ftString, 3, "Delete");
    cdsGrants.AddFieldDef("insert", ftString, 3, "Insert");
    cdsGrants.AddFieldDef("reference", ftString, 3, "References");
    // Indexing on "usuario" keeps the rows in grantee order in the grid.
    cdsGrants.SetIndexFieldName("usuario");
    cdsGrants.CreateDataSet();
    dtsGrants.SetDataSet(&cdsGrants);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    grdGrants = NewGrid("grdGrants");
    grdGrants->SetDataSource(&dtsGrants);
    page->addWidget(grdGrants);
}

void TGrantsPage::Close() {
    if (cdsGrants.Active()) cdsGrants.EmptyDataSet();
}

void TGrantsPage::Load(const QString& table) {
    FTable = table;
    Close();
    QList<QPair<QString, QString>> privileges;
    FDm.ForEachRow(S::Grants(table), [&](TExtractRows& row) { privileges << S::ReadGrant(row); });
    cdsGrants.DisableControls();
    // The pairs ("U1","S"), ("U1","I"), ("U2","R") fold into two rows: U1 with Select and Insert
    // "Sim" and the rest "Não", and U2 with only References "Sim".
    for (const S::TGrantRow& g : S::FoldGrants(privileges)) {
        cdsGrants.Append();
        cdsGrants.FieldByName("usuario")->SetAsString(g.User);
        cdsGrants.FieldByName("select")->SetAsString(g.Select);
        cdsGrants.FieldByName("update")->SetAsString(g.Update);
        cdsGrants.FieldByName("delete")->SetAsString(g.Delete);
        cdsGrants.FieldByName("insert")->SetAsString(g.Insert);
        cdsGrants.FieldByName("reference")->SetAsString(g.Reference);
        cdsGrants.Post();
    }
    cdsGrants.First();
    cdsGrants.EnableControls();
    LoadLayout(*grdGrants);
}
