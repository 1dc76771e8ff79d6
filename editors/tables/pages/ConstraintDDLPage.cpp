#include "ConstraintDDLPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "ControlKind.h"
#include "DataSource.h"
#include "Guarded.h"
#include "PxoQuery.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

TConstraintDDLPage::TConstraintDDLPage(TfFormPadrao& form, const QString& name, const QString& gridName,
                                       const QString& paneName, TPxoQuery& qryDDL, TDataSource& dtsDDL, QWidget* parent)
    : TTablePage(form, name, parent), FQuery(qryDDL), FSource(dtsDDL) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    FGrid = NewGrid(gridName);
    splitter->addWidget(FGrid);
    auto* lower = new QWidget(splitter);
    auto* pane = new QVBoxLayout(lower);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    pane->addWidget(TitleBar("DDL", lower));
    FPane = new QPlainTextEdit(lower);
    FPane->setObjectName(paneName);
    SetControlKind(FPane, TControlKind::RichEdit);
    FPane->setReadOnly(true);
    FPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier("Courier New", 10);
    courier.setStyleHint(QFont::Monospace);
    FPane->setFont(courier);
    QPalette palette = FPane->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));  // navy
    FPane->setPalette(palette);
    pane->addWidget(FPane, 1);
    splitter->addWidget(lower);
    page->addWidget(splitter);
    connect(FGrid, &TbzDBGrid::cellClicked, this, [this] { Guarded([this] { ShowConstraintDDL(); }); });
}

void TConstraintDDLPage::Load(const QString& table) {
    FTable = table;
    FGrid->SetDataSource(&FSource);
    FQuery.AfterScroll = [this](TDataSet*) { ShowConstraintDDL(); };
    FQuery.Close();
    FQuery.SetSQL({Statement()});
    FQuery.Open();
    SetTitles(FQuery, Titles());
    FPane->clear();
    LoadLayout(*FGrid);
    ShowConstraintDDL();
}

void TConstraintDDLPage::ShowConstraintDDL() {
    if (!FQuery.Active() || FQuery.IsEmpty()) return;
    FPane->clear();
    for (const QString& line : RowDDL(FQuery)) FPane->appendPlainText(line);
    FPane->verticalScrollBar()->setValue(0);
    FPane->horizontalScrollBar()->setValue(0);
}
