#include "MasterDetailPage.h"

#include <QVBoxLayout>

#include "Guarded.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

TMasterDetailPage::TMasterDetailPage(TfFormPadrao& form, TMasterDetailSpec spec, QWidget* parent)
    : TTablePage(form, spec.name, parent), FSpec(std::move(spec)) {
    TfdmPxo& dm = fdmPxo();
    for (TPxoQuery* query : {&FMaster, &FDetail}) {
        query->SetDatabase(&dm.PxoDatabase);
        query->SetTransaction(&dm.PxoTransaction);
        query->SetBufferChunks(1000);
    }
    FMasterSource.SetDataSet(&FMaster);
    FDetailSource.SetDataSet(&FDetail);
    FMaster.AfterScroll = [this](TDataSet*) { MasterAfterScroll(); };

    FMasterGrid = NewGrid(FSpec.masterGrid);
    FMasterGrid->SetDataSource(&FMasterSource);
    FDetailGrid = NewGrid(FSpec.detailGrid);
    FDetailGrid->SetDataSource(&FDetailSource);
    SplitUnder(FMasterGrid, "Colunas")->addWidget(FDetailGrid, 1);
}

void TMasterDetailPage::Load(const QString& table) {
    FTable = table;
    FDetail.Close();
    FMaster.Close();
    FMaster.SetSQL({FSpec.masterStatement(FTable)});
    FMaster.Open();
    SetTitles(FMaster, FSpec.masterTitles);
    LoadLayout(*FMasterGrid);
}

void TMasterDetailPage::MasterAfterScroll() {
    FDetail.Close();
    if (FMaster.IsEmpty()) return;
    FDetail.SetSQL({FSpec.detailStatement(FTable, FMaster.Fields()[0]->AsString().trimmed())});
    FDetail.Open();
    SetTitles(FDetail, FSpec.detailTitles);
    LoadLayout(*FDetailGrid);
}
