#include "MasterDetailPage.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "Guarded.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

TMasterDetailPage::TMasterDetailPage(TfFormPadrao& form, const QString& name, const QString& masterGrid,
                                     const QString& detailGrid, QWidget* parent)
    : TTablePage(form, name, parent) {
    TfdmPxo& dm = fdmPxo();
    for (TPxoQuery* query : {&FMaster, &FDetail}) {
        query->SetDatabase(&dm.PxoDatabase);
        query->SetTransaction(&dm.PxoTransaction);
        query->SetBufferChunks(1000);
    }
    FMasterSource.SetDataSet(&FMaster);
    FDetailSource.SetDataSet(&FDetail);
    FMaster.AfterScroll = [this](TDataSet*) { MasterAfterScroll(); };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    FMasterGrid = NewGrid(masterGrid);
    FMasterGrid->SetDataSource(&FMasterSource);
    splitter->addWidget(FMasterGrid);
    auto* lower = new QWidget(splitter);
    auto* pane = new QVBoxLayout(lower);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    pane->addWidget(TitleBar("Colunas", lower));
    FDetailGrid = NewGrid(detailGrid);
    FDetailGrid->SetDataSource(&FDetailSource);
    pane->addWidget(FDetailGrid, 1);
    splitter->addWidget(lower);
    page->addWidget(splitter);
}

void TMasterDetailPage::Load(const QString& table) {
    FTable = table;
    FDetail.Close();
    FMaster.Close();
    FMaster.SetSQL({MasterStatement()});
    FMaster.Open();
    SetTitles(FMaster, MasterTitles());
    LoadLayout(*FMasterGrid);
}

void TMasterDetailPage::MasterAfterScroll() {
    FDetail.Close();
    if (FMaster.IsEmpty()) return;
    FDetail.SetSQL({DetailStatement(FMaster.Fields()[0]->AsString().trimmed())});
    FDetail.Open();
    SetTitles(FDetail, DetailTitles());
    LoadLayout(*FDetailGrid);
}
