// components/bzDBGridHeader.h — the data grid's title row, which draws the sort arrow (or the
// grid's image) in the title clicked last, and its indicator column, which marks the current row.
#pragma once
#include <QHeaderView>

class TbzDBGrid;

class TbzDBGridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int IndicatorWidth = 12;

    TbzDBGridHeader(Qt::Orientation orientation, TbzDBGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // The section as the style draws it, without its text.
    void PaintBlankSection(QPainter* painter, const QRect& rect, int logicalIndex) const;
    void PaintSortedTitle(QPainter* painter, const QRect& rect, int column) const;
    // The title's text from textLeft on.
    void PaintCaption(QPainter* painter, const QRect& rect, int column, int textLeft) const;

    TbzDBGrid* FGrid;
};
