/*
 * Draws the grid's header sections. The vertical header is a narrow indicator column that marks
 * the model's current row with a small triangle. The horizontal header draws the titles, with a
 * sort arrow or an image from the grid's image list in the column the grid's TbzSortState says was
 * clicked last. Every section is first drawn by the style without text, and PaintCaption then
 * writes the title over it.
 */
#include "bzDBGridHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "DataSetModel.h"
#include "Field.h"
#include "bzDBGrid.h"

TbzDBGridHeader::TbzDBGridHeader(Qt::Orientation orientation, TbzDBGrid* grid)
    : QHeaderView(orientation, grid), FGrid(grid) {}

QSize TbzDBGridHeader::sizeHint() const {
    // The indicator column's width is fixed at IndicatorWidth, whatever its content. Its height is
    // the default section size.
    if (orientation() == Qt::Vertical) return QSize(IndicatorWidth, defaultSectionSize());
    return QHeaderView::sizeHint();
}

void TbzDBGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (orientation() == Qt::Vertical) {
        PaintBlankSection(painter, rect, logicalIndex);
        // Only the current row gets the marker: a filled triangle 4 pixels wide and 8 tall,
        // pointing right, centred in the section.
        if (logicalIndex != FGrid->Model()->CurrentRow()) return;
        const QPoint c = rect.center();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().buttonText());
        painter->drawPolygon(QPolygon({{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}}));
        painter->restore();
        return;
    }
    const TbzSortState& sort = FGrid->SortState();
    // A title is drawn plain when it is not the last clicked column, or when SortCount has passed
    // 1. For example, the third click on one column leaves SortCount at 2, so that ascending order
    // shows no arrow.
    if (logicalIndex != sort.FColumnIndex || sort.SortCount > 1) {
        PaintBlankSection(painter, rect, logicalIndex);
        PaintCaption(painter, rect, logicalIndex, rect.left());
        return;
    }
    PaintSortedTitle(painter, rect, logicalIndex);
}

void TbzDBGridHeader::PaintBlankSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QStyleOptionHeader option;
    // The text is cleared and the sort indicator is turned off, so the style paints only the
    // section's background and borders. The caption is drawn separately so that it can be elided
    // and shifted past the indicator.
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.text.clear();
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

void TbzDBGridHeader::PaintSortedTitle(QPainter* painter, const QRect& rect, int column) const {
    PaintBlankSection(painter, rect, column);
    const TbzSortState& sort = FGrid->SortState();
    const TField* field = FGrid->ColumnField(column);
    // The height reserved for the indicator. It is also used as the width the caption moves over
    // to make room for it.
    const int h = fontMetrics().height() + 4;
    int textLeft = rect.left();
    painter->save();
    // A blob column, a missing field, or sorting or the indicator switched off leaves the caption
    // at the section's left edge with no indicator.
    if (FGrid->AllowSort() && FGrid->ShowSortIndicator() && field && field->DataType() != ftBlob) {
        const QList<QPixmap>& images = FGrid->Imagelist();
        if (!images.isEmpty()) {
            // The image is centred vertically within the section minus its 2-pixel top and bottom
            // margins. For a section 24 pixels high with h 20, y = top + 2.
            const int y = rect.top() + 2 + ((rect.height() - 4) - h) / 2;
            // An index outside the list, such as -1 after the cycle ends, draws no image, but the
            // caption still moves right by h + 2.
            if (sort.FImageIndex >= 0 && sort.FImageIndex < images.size())
                painter->drawPixmap(rect.left() + 2, y, images.at(sort.FImageIndex));
            textLeft += h + 2;
        } else {
            const QColor arrow = ColorToQColor(FGrid->SortArrowColor());
            painter->setPen(arrow);
            painter->setBrush(arrow);
            const auto alignment = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
            // A title with no alignment counts as left-aligned. Only the AlignLeft bit is tested.
            const bool leftAligned = !alignment.isValid() || (alignment.toInt() & Qt::AlignLeft);
            painter->drawPolygon(SortTriangle(rect, sort.LastSortType, leftAligned));
            textLeft += h;
        }
    }
    painter->restore();
    PaintCaption(painter, rect, column, textLeft);
}

void TbzDBGridHeader::PaintCaption(QPainter* painter, const QRect& rect, int column, int textLeft) const {
    // Left-aligned whatever the title's alignment, and cut in its middle when too long: titles that
    // differ at their end (an array's elements F_1, F_2) stay apart.
    const QRect text(textLeft + 2, rect.top(), rect.left() + rect.width() - textLeft - 4, rect.height());
    painter->save();
    painter->setPen(palette().buttonText().color());
    painter->setFont(font());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(model()->headerData(column, Qt::Horizontal).toString(), Qt::ElideMiddle,
                                               text.width()));
    painter->restore();
}
