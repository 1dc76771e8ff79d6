/*
 * Base for pages that pair a grid over the editor's shared DDL query with a read-only pane of the
 * current row's extracted DDL. The layout supplies the select, the titles and the rowDDL. Load
 * rebinds the grid, takes over the query's AfterScroll, reopens the query and shows the first
 * row's DDL. Scrolling the query or clicking a cell both redraw the pane through
 * ShowConstraintDDL.
 */
#include "ConstraintDDLPage.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "DataSource.h"
#include "Field.h"
#include "FormBuilder.h"
#include "PxoQuery.h"
#include "PxoTriggerType.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

TConstraintDDLPage::TConstraintDDLPage(TfdmPxo& dm, TfFormPadrao& form, TConstraintDDLLayout layout, TPxoQuery& qryDDL,
                                       TDataSource& dtsDDL, QWidget* parent)
    : TTablePage(dm, form, layout.name, parent), FLayout(std::move(layout)), FQuery(qryDDL), FSource(dtsDDL) {
    FGrid = NewGrid(FLayout.gridName);
    FPane = Named<QPlainTextEdit>(this, {FLayout.paneName, TControlKind::RichEdit});
    FPane->setReadOnly(true);
    FPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPane->setFont(CodeFont(10));
    QPalette palette = FPane->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));  // navy
    FPane->setPalette(palette);
    SplitUnder(FGrid, "DDL")->addWidget(FPane, 1);
    ConnectGuarded(FGrid, &TbzDBGrid::cellClicked, this, [this] { ShowConstraintDDL(); });
}

void TConstraintDDLPage::Load(const QString& table) {
    FTable = table;
    // The source is shared with the other page of this kind, so each load binds it to this page's
    // grid again.
    FGrid->SetDataSource(&FSource);
    // Assigned on every load, which replaces whatever handler the other page sharing the query
    // installed.
    FQuery.AfterScroll = [this](TDataSet*) { ShowConstraintDDL(); };
    FQuery.Close();
    FQuery.SetSQL({FLayout.statement(FTable)});
    FQuery.Open();
    // Only non-plain servers get the code shown through TriggerTypeText. On a plain server the
    // stored number stays visible.
    if (TField* type = FQuery.FindField("RDB$TRIGGER_TYPE"); type && !PlainStatements()) {
        type->OnGetText = [](const TField& code) { return TriggerTypeText(code.AsLargeInt()); };
        type->SetDisplayWidth(kTriggerTypeWidth);
    }
    SetTitles(FQuery, FLayout.titles);
    // Cleared here because ShowConstraintDDL returns early on an empty result, which would
    // otherwise leave the previous table's DDL in view.
    FPane->clear();
    LoadLayout(*FGrid);
    ShowConstraintDDL();
}

void TConstraintDDLPage::ShowConstraintDDL() {
    if (!FQuery.Active() || FQuery.IsEmpty()) return;
    FPane->clear();
    for (const QString& line : FLayout.rowDDL(FQuery)) FPane->appendPlainText(line);
    // After appending, the view is put back at the top-left of the text.
    FPane->verticalScrollBar()->setValue(0);
    FPane->horizontalScrollBar()->setValue(0);
}
