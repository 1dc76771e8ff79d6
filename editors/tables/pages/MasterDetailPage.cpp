/*
 * Base for two-grid pages. The master query lists objects of the table, and its AfterScroll reruns
 * the detail query for the object of the current row. Both queries use the data module's database
 * and transaction. Load reopens only the master, and the detail follows from the master's
 * scrolling.
 */
#include "MasterDetailPage.h"

#include <QVBoxLayout>

#include "PxoUtils.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

TMasterDetailPage::TMasterDetailPage(TfdmPxo& dm, TfFormPadrao& form, TMasterDetailLayout layout, QWidget* parent)
    : TTablePage(dm, form, layout.name, parent), FLayout(std::move(layout)) {
    for (TPxoQuery* query : {&FMaster, &FDetail}) {
        query->SetDatabase(&dm.PxoDatabase);
        query->SetTransaction(&dm.PxoTransaction);
        // Both queries read through the data module's connection in buffer chunks of 1000 rows.
        query->SetBufferChunks(1000);
    }
    FMasterSource.SetDataSet(&FMaster);
    FDetailSource.SetDataSet(&FDetail);
    // Every move in the master closes the detail and reopens it for the new row.
    FMaster.AfterScroll = [this](TDataSet*) { MasterAfterScroll(); };

    FMasterGrid = NewGrid(FLayout.masterGrid);
    FMasterGrid->SetDataSource(&FMasterSource);
    FDetailGrid = NewGrid(FLayout.detailGrid);
    FDetailGrid->SetDataSource(&FDetailSource);
    SplitUnder(FMasterGrid, "Colunas")->addWidget(FDetailGrid, 1);
}

void TMasterDetailPage::Load(const QString& table) {
    FTable = table;
    // The detail is closed before the master reopens, so it never shows columns of the previous
    // table's objects.
    FDetail.Close();
    FMaster.Close();
    FMaster.SetSQL({FLayout.masterStatement(FTable)});
    FMaster.Open();
    SetTitles(FMaster, FLayout.masterTitles);
    LoadLayout(*FMasterGrid);
}

void TMasterDetailPage::MasterAfterScroll() {
    FDetail.Close();
    // With no master rows the detail stays closed and its grid empty.
    if (FMaster.IsEmpty()) return;
    // The master's first field must hold the object's name, which goes through CatalogName before
    // it reaches the detail statement.
    FDetail.SetSQL({FLayout.detailStatement(FTable, CatalogName(FMaster.Fields()[0]->AsString()))});
    FDetail.Open();
    SetTitles(FDetail, FLayout.detailTitles);
    LoadLayout(*FDetailGrid);
}
