/*
 * Gives each property page its grids and the helpers that lay them out. NewGrid makes a read-only,
 * unsorted grid, records it in FGrids and saves its layout under the alias key on every layout
 * change. LoadLayout restores a layout under that same key, and SaveLayouts writes every recorded
 * grid's layout again. SplitUnder builds the splitter shape the pages share, and SetTitles labels
 * a dataset's fields.
 */
#include "TablePage.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "DataSet.h"
#include "FormBuilder.h"
#include "IniFile.h"
#include "bzDBGrid.h"
#include "uFormPadrao.h"
#include "uGridLayout.h"
#include "udmPxo.h"

TTablePage::TTablePage(TfdmPxo& dm, TfFormPadrao& form, const QString& name, QWidget* parent)
    : QWidget(parent), FDm(dm), FForm(form) {
    setObjectName(name);
}

QString TTablePage::AliasKey(const TfdmPxo& dm) {
    return "#" + dm.CurrentAlias;
}

bool TTablePage::PlainStatements() const {
    return FDm.CurrentServerVersionInt == 1000000;
}

TbzDBGrid* TTablePage::NewGrid(const QString& name) {
    TbzDBGrid* grid = ListGrid(this, name);
    grid->SetAllowSort(false);
    grid->SetReadOnly(true);
    // Saving and restoring both use the alias key, so a layout saved while one table is shown is
    // the layout restored for every table of that database.
    WatchGridLayout(*grid, [this, grid] { FForm.SaveDBGridLayout(*grid, AliasKey(FDm)); });
    // Recorded here so SaveLayouts and Grids reach every grid the page made.
    FGrids << grid;
    return grid;
}

void TTablePage::LoadLayout(TbzDBGrid& grid) {
    RestoreGridLayout(FForm, grid, AliasKey(FDm));
}

void TTablePage::SaveLayouts() {
    for (TbzDBGrid* grid : FGrids) FForm.SaveDBGridLayout(*grid, AliasKey(FDm));
}

QVBoxLayout* TTablePage::SplitUnder(QWidget* upper, const QString& title) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Neither part can be dragged down to zero height, so the title bar and the upper widget stay
    // reachable.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(upper);
    auto* lower = new QWidget(splitter);
    auto* pane = new QVBoxLayout(lower);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    auto* bar = new QLabel(title, lower);
    // The palette's Window colour is painted behind the label only when auto-fill is on.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    bar->setPalette(palette);
    bar->setContentsMargins(4, 2, 4, 2);
    pane->addWidget(bar);
    splitter->addWidget(lower);
    page->addWidget(splitter);
    // The caller adds the pane's content below the title bar.
    return pane;
}

void TTablePage::SetTitles(TDataSet& dataSet, const QList<QPair<QString, QString>>& titles) {
    for (const auto& [field, title] : titles)
        if (TField* f = dataSet.FindField(field)) f->SetDisplayLabel(title);
    // An open dataset's grids take new display labels only after a layout-change event; a closed
    // dataset needs none.
    if (dataSet.Active()) dataSet.DataEvent(deLayoutChange);
}
