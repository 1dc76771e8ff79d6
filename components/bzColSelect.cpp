/*
 * Builds a dialog with a two-button tool bar over a check list, refills the list from the data
 * source's dataset each time it is shown, and pushes the checked states onto the grid's columns as
 * it closes. Entries and columns are matched by field name. The grid and the data source must both
 * be set before it is shown; without either, the list keeps its old content. Escape turns applying
 * off, so a cancel leaves the grid as it was.
 */
#include "bzColSelect.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Colors.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Prompter.h"
#include "bzDBGrid.h"

namespace {

// The buttons' images: a check box checked or not, as the style draws it.
QIcon CheckBoxIcon(QWidget* widget, bool checked) {
    const int side = 16;
    // The icon is 16 logical pixels; the pixmap is scaled by the device pixel ratio so the box
    // stays sharp on high-density screens.
    QPixmap pixmap(side * widget->devicePixelRatio(), side * widget->devicePixelRatio());
    pixmap.setDevicePixelRatio(widget->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.initFrom(widget);
    const int box = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    // The style's indicator is centred with integer division: an indicator 13 wide sits at offset
    // 1 both ways.
    option.rect = QRect((side - box) / 2, (side - box) / 2, box, box);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(pixmap);
}

}  // namespace

TbzColSelectFrm::TbzColSelectFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The layout must exist first, because bindEvents connects the buttons it creates.
    buildLayout();
    bindEvents();
}

void TbzColSelectFrm::buildLayout() {
    setObjectName("bzColSelectFrm");
    setWindowTitle(QString::fromUtf8("Selecionar Colunas"));
    QFont tahoma("Tahoma");  // the system's font where there is no Tahoma
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QPalette face = palette();
    face.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    // Base takes the face colour too, so the list's background matches the window's.
    face.setColor(QPalette::Base, ColorToQColor(clBtnFace));
    setPalette(face);
    resize(284, 261);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setFixedHeight(29);
    ToolBar->setIconSize(QSize(16, 16));
    QAction* selectAll = ToolBar->addAction(CheckBoxIcon(this, true), QString());
    selectAll->setToolTip(QString::fromUtf8("Marcar todas"));
    QAction* selectNone = ToolBar->addAction(CheckBoxIcon(this, false), QString());
    selectNone->setToolTip(QString::fromUtf8("Descarcar todas"));
    // QToolBar::addAction makes a QToolButton for each action; the casts reach those buttons to
    // name them and connect their clicks.
    btnSelectAll = qobject_cast<QToolButton*>(ToolBar->widgetForAction(selectAll));
    btnSelectAll->setObjectName("btnSelectAll");
    btnSelectNone = qobject_cast<QToolButton*>(ToolBar->widgetForAction(selectNone));
    btnSelectNone->setObjectName("btnSelectNone");

    ColList = new QListWidget(this);
    ColList->setObjectName("ColList");
    ColList->setFrameShape(QFrame::NoFrame);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(ColList);
}

void TbzColSelectFrm::bindEvents() {
    connect(btnSelectAll, &QToolButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnSelectNone, &QToolButton::clicked, this, [this] { btnSelectNoneClick(); });
}

void TbzColSelectFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is rebuilt on every showing, so it reflects the grid's current column states.
    FormActivate();
}

void TbzColSelectFrm::FormActivate() {
    TDataSet* dataSet = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!FbzDBGrid || !dataSet) return;
    ColList->clear();
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField* field = dataSet->Fields()[i];
        // Fields the dataset hides are skipped unless invisible columns are requested; those
        // entries get only the user-checkable flag, so they show disabled and cannot be selected.
        if (!field->Visible() && !FShowInvisibleColumns) continue;
        auto* entry = new QListWidgetItem(field->FieldName(), ColList);
        entry->setFlags(field->Visible() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                                         : Qt::ItemIsUserCheckable);
        bool shown = false;
        // The loop never runs for an invisible field, so such entries stay unchecked; for a
        // visible field the last column bound to it decides the check.
        for (int column = 0; column < FbzDBGrid->ColumnCount() && field->Visible(); ++column)
            if (FbzDBGrid->ColumnField(column) == field) shown = FbzDBGrid->ColumnVisible(column);
        entry->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    if (ColList->count() > 0) ColList->setCurrentRow(0);
}

void TbzColSelectFrm::btnSelectAllClick() {
    for (int i = 0; i < ColList->count(); ++i) ColList->item(i)->setCheckState(Qt::Checked);
}

void TbzColSelectFrm::btnSelectNoneClick() {
    for (int i = 1; i < ColList->count(); ++i) ColList->item(i)->setCheckState(Qt::Unchecked);  // the first stays
}

void TbzColSelectFrm::keyPressEvent(QKeyEvent* event) {
    // QDialog's handler then rejects, and with the flag already off, done skips applying; the flag
    // is never set back on for this dialog. Closing from the title bar does not pass here and
    // still applies.
    if (event->key() == Qt::Key_Escape) FUpdateColList = false;
    QDialog::keyPressEvent(event);
}

void TbzColSelectFrm::done(int result) {
    // Runs before QDialog::done hides the dialog and emits finished, so listeners of finished see
    // the columns applied; the visibility test keeps a later done from applying again.
    if (FUpdateColList && isVisible()) ApplyColumns();
    QDialog::done(result);
}

QListWidgetItem* TbzColSelectFrm::EntryOf(const QString& fieldName) const {
    for (int i = 0; i < ColList->count(); ++i)
        if (ColList->item(i)->text() == fieldName) return ColList->item(i);
    return nullptr;
}

void TbzColSelectFrm::ApplyColumns() {
    if (!FbzDBGrid) return;
    bool anyChecked = false;
    for (int i = 0; i < ColList->count(); ++i) anyChecked = anyChecked || ColList->item(i)->checkState() == Qt::Checked;
    // With nothing checked the grid keeps every column as it was, yet the dialog still closes.
    if (!anyChecked) {
        prompter().warning(QString::fromUtf8("Não se pode ocultar todas as colunas!"));
        return;
    }
    for (int column = 0; column < FbzDBGrid->ColumnCount(); ++column) {
        const TField* field = FbzDBGrid->ColumnField(column);
        // A column without a field, or whose field has no entry, keeps its visibility.
        if (const QListWidgetItem* entry = field ? EntryOf(field->FieldName()) : nullptr)
            FbzDBGrid->SetColumnVisible(column, entry->checkState() == Qt::Checked);
    }
}
