// components/bzDBGridDelegate.h — how the data grid draws a data cell: its colours (zebra rows,
// selection, the form's restyling hook), then its content by the field's kind: a check box, memo
// text, a picture or the display text; then the cell's frame.
#pragma once
#include <QStyledItemDelegate>

class TbzDBGrid;
class TField;

class TbzDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TbzDBGridDelegate(TbzDBGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, bool checked) const;
    // The display text at the top of the cell, 2 pixels in, by the alignment given.
    static void PaintText(QPainter* painter, const QRect& cell, const QString& text, Qt::Alignment alignment);
    void PaintFrame(QPainter* painter, const QRect& cell) const;

    TbzDBGrid* FGrid;
};
