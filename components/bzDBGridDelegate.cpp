/*
 * Draws each data cell of the grid in three stages: its colours, its content, then its frame. The
 * colours come from the row's record number and the selection, and for unselected cells they can
 * be restyled by the grid's OnApplyCellAttribute hook and then by the model's background and
 * foreground roles. The content is drawn by the column field's data type. paint is the entry
 * point, and PaintText, PaintCheckBox and PaintFrame are its helpers; all of them read the grid's
 * display options through FGrid.
 */
#include "bzDBGridDelegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "DataSetModel.h"
#include "Field.h"
#include "bzDBGrid.h"

TbzDBGridDelegate::TbzDBGridDelegate(TbzDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

void TbzDBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TField* field = FGrid->ColumnField(index.column());
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // The record number decides zebra striping. A selected cell takes the selection colours
    // instead and is never striped.
    const TCellColors colors = CellColours(index.data(DataSetModel::RecNoRole).toInt(), selected, FGrid->Colors());
    TbzCellCanvas canvas{colors.Brush, colors.Font, option.font};
    // The form's hook sees only unselected cells that have a field, so the selection colours
    // always win over it.
    if (!selected && field && FGrid->OnApplyCellAttribute)
        FGrid->OnApplyCellAttribute(FGrid, field, canvas, option.state);
    // The model's roles are read after the hook, so a row's own colouring overrides what the hook
    // set. The colours come back as integers in the TColor encoding.
    if (!selected) {
        // The model's colouring of the row's own values.
        if (const QVariant brush = index.data(Qt::BackgroundRole); brush.isValid()) canvas.BrushColor = brush.toInt();
        if (const QVariant font = index.data(Qt::ForegroundRole); font.isValid()) canvas.FontColor = font.toInt();
    }

    // The clip, pen, font and render hints are saved and restored around the content, so they do
    // not leak into the next cell. PaintFrame runs after the restore and is not bound by this
    // clip.
    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(cell, ColorToQColor(canvas.BrushColor));
    painter->setPen(ColorToQColor(canvas.FontColor));
    painter->setFont(canvas.Font);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The field's raw value, as opposed to its display text. Only the memo, picture and boolean
    // branches use it.
    const QVariant content = index.data(field ? DataSetModel::ContentRoleOf(field) : -1);
    const TFieldType type = field ? field->DataType() : ftUnknown;
    // Branches are tried in order. A blob whose content is not actually a QImage falls through to
    // the centred display text below. Any other kind uses the model's alignment.
    if (type == ftMemo && FGrid->ShowMemoText()) {
        // The whole text, wrapped, with ampersands drawn as they are.
        painter->drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          content.toString());
    } else if (type == ftBlob && FGrid->ShowImages() && content.typeId() == QMetaType::QImage) {
        const QImage picture = content.value<QImage>();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(FitPicture(cell, picture.size()), picture);
    } else if (type == ftBoolean && FGrid->ShowBoolean()) {
        // Only a value equal to Qt::Checked (2) ticks the box. Qt::PartiallyChecked (1) is drawn
        // unticked.
        PaintCheckBox(painter, option, content.toInt() == Qt::Checked);
    } else if (type == ftMemo || type == ftBlob) {
        PaintText(painter, cell, text, Qt::AlignHCenter);
    } else {
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        // Only the horizontal bits are kept, because PaintText always aligns to the top.
        PaintText(painter, cell, text, alignment & Qt::AlignHorizontal_Mask);
    }
    painter->restore();
    PaintFrame(painter, cell);
}

void TbzDBGridDelegate::PaintText(QPainter* painter, const QRect& cell, const QString& text, Qt::Alignment alignment) {
    // The text sits 2 pixels in from the left, top and right. TextDontClip stops drawText from
    // clipping, but the painter's clip set in paint still bounds the text to the cell.
    painter->drawText(cell.adjusted(2, 2, -2, 0), alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                      text);
}

// The box side is the style's indicator width, centred in the cell by CheckBoxRect. ckNone draws
// the style's native indicator; ckNormal and ckBold draw their own box.
void TbzDBGridDelegate::PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, bool checked) const {
    QStyle* style = FGrid->style();
    const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FGrid);
    const QRect rect = CheckBoxRect(option.rect, box);
    if (FGrid->FlatCheckBox() == ckNone) {
        QStyleOptionButton button;
        button.rect = rect;
        button.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        button.palette = option.palette;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, painter, FGrid);
        return;
    }
    // Flat: a plain box with a thin grey frame (a bold one for ckBold), and the mark.
    painter->fillRect(rect, ColorToQColor(clWindow));
    painter->setPen(QPen(ColorToQColor(clGray), FGrid->FlatCheckBox() == ckBold ? 2 : 1));
    painter->setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the outline inside the box. For a box of side 13, the outline
    // spans 0 to 12.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    if (!checked) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ColorToQColor(clWindowText), 2));
    // The tick is inset 3 pixels. It runs from the middle of the left side, down to 40% across at
    // the bottom, then up to the top-right. A 13-pixel box gives a 7×7 area for it.
    const QRectF r = QRectF(rect).adjusted(3, 3, -3, -3);
    painter->drawPolyline(QPolygonF({QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() * 0.4, r.bottom()),
                                     QPointF(r.right(), r.top())}));
}

void TbzDBGridDelegate::PaintFrame(QPainter* painter, const QRect& cell) const {
    // csRaised puts the light edge on the top and left and the shadow on the bottom and right. Any
    // other style except csNone swaps them, giving a sunken look.
    if (FGrid->CellStyle() == TbzDBGrid::csNone) return;
    const bool raised = FGrid->CellStyle() == TbzDBGrid::csRaised;
    const QColor light = ColorToQColor(clWindow);
    const QColor shadow = ColorToQColor(clBtnShadow);
    painter->save();
    painter->setPen(raised ? light : shadow);
    painter->drawPolyline(QPolygon({cell.bottomLeft(), cell.topLeft(), cell.topRight()}));
    painter->setPen(raised ? shadow : light);
    painter->drawPolyline(QPolygon({cell.bottomLeft(), cell.bottomRight(), cell.topRight()}));
    painter->restore();
}
