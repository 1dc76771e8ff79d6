/*
 * Builds the widgets and small dataset steps that a table data page puts together. Each Add
 * function creates named widgets on the page, stores them through the caller's pointer references
 * and appends its panel to the given vertical layout, so the panels appear in the order they are
 * added. The remaining functions act on a dataset or field the caller already holds and keep no
 * state between calls.
 */
#include "DataPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Field.h"
#include "FormBuilder.h"
#include "PxoDataSet.h"
#include "bsEdit.h"
#include "bzDBGrid.h"

namespace DataPage {

namespace {

constexpr TColor kRed = 255;
constexpr TColor kWhite = 16777215;

// An empty statement becomes an empty list rather than a one-line blank one, so the dataset gets
// no statement for that action.
QStringList Lines(const QString& text) {
    return text.isEmpty() ? QStringList() : QStringList{text};
}

}  // namespace

void AddActions(QWidget& page, QVBoxLayout& layout, QPushButton*& abrir, QPushButton*& fechar, QPushButton*& commit,
                QPushButton*& rollback) {
    auto* pnlActions = Named<QWidget>(&page, {"pnlActions"});
    auto* actions = new QHBoxLayout(pnlActions);
    actions->setContentsMargins(4, 4, 4, 0);
    // Creates each button on the panel, writes it into the caller's pointer and places it, left to
    // right in call order.
    const auto button = [&](QPushButton*& member, const QString& name, const QString& caption) {
        member = Named<QPushButton>(pnlActions, {name}, caption);
        actions->addWidget(member);
    };
    button(abrir, "btnAbrir", "Abrir");
    button(fechar, "btnFechar", "Fechar");
    button(commit, "btnCommit", "Commit");
    button(rollback, "btnRollback", "Rollback");
    // The stretch after the last button keeps all four at the left edge however wide the page is.
    actions->addStretch(1);
    layout.addWidget(pnlActions);
}

void AddSearchBar(QWidget& page, QVBoxLayout& layout, QLabel*& lbField, TbsEdit*& edField, QCheckBox*& sortByTitle) {
    auto* pnlPesquisa = Named<QWidget>(&page, {"pnlPesquisa"});
    auto* search = new QHBoxLayout(pnlPesquisa);
    search->setContentsMargins(4, 0, 4, 0);
    search->addWidget(new QLabel("Pesquisar por", pnlPesquisa));
    // The label is left empty here and is bold in the highlight colour with a fixed minimum width,
    // so a column name set later stands out and does not shift the text box.
    lbField = Named<QLabel>(pnlPesquisa, {"lbField"});
    QFont bold = lbField->font();
    bold.setBold(true);
    lbField->setFont(bold);
    lbField->setForegroundRole(QPalette::Highlight);
    lbField->setMinimumWidth(80);
    search->addWidget(lbField);
    edField = Named<TbsEdit>(pnlPesquisa, {"edField"});
    edField->setFixedWidth(250);
    edField->setEnabled(false);  // until rows are shown
    search->addWidget(edField);
    sortByTitle = Named<QCheckBox>(pnlPesquisa, {"chkOrdenarColunaSelecionada"},
                                   QString::fromUtf8("Ordenar coluna ao clicar no título"));
    search->addWidget(sortByTitle);
    search->addStretch(1);
    layout.addWidget(pnlPesquisa);
}

TbzDBGrid* NewGrid(QWidget& page) {
    TbzDBGrid* grid = ListGrid(&page, "DBGrid");
    grid->SetRowResize(true);
    grid->SetSelectColumns(true);
    grid->SetFlatCheckBox(ckNormal);
    grid->SetAllowSort(false);
    grid->SetSortArrowColor(clHighlight);
    return grid;
}

void SetStatements(TPxoDataSet& dataSet, const QString& select, const QString& insert, const QString& modify,
                   const QString& remove, const QString& refresh) {
    dataSet.SetInsertSQL(Lines(insert));
    dataSet.SetModifySQL(Lines(modify));
    dataSet.SetDeleteSQL(Lines(remove));
    dataSet.SetRefreshSQL(Lines(refresh));
    // The select is wrapped in a one-item list even when empty, unlike the four statements above.
    dataSet.SetSelectSQL({select});
}

void ReturnToRow(TPxoDataSet& dataSet, const TBookmark& bookmark) {
    // Controls stay disabled for the jump so the grid does not redraw at each step. The catch
    // re-enables them before rethrowing, so a failed jump never leaves the grid frozen.
    dataSet.DisableControls();
    try {
        if (dataSet.BookmarkValid(bookmark)) dataSet.GotoBookmark(bookmark);
    } catch (...) {
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
}

void ColourZeroDate(TField& field, TColor& brush, TColor& font) {
    const TFieldType type = field.DataType();
    if (type != ftDate && type != ftTime && type != ftDateTime) return;
    TFieldValue value;
    // Data that cannot be read leaves both colours as the caller passed them.
    if (!field.GetData(value) || value.DateTime != TDateTime()) return;  // day zero at midnight
    brush = kRed;
    font = kWhite;
}

}  // namespace DataPage
