#include "ProgramStyle.h"

#include <QStyleOptionViewItem>
#include <algorithm>

#include "Fonts.h"

QSize TProgramStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = type == CT_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem*>(option) : nullptr;
    if (!item || !item->features.testFlag(QStyleOptionViewItem::HasDisplay)) return result;
    // The text's line stands in the middle of the row: the overhang above and below it.
    result.setHeight(std::max(result.height(), QFontMetrics(item->font).height() + 2 * LetterOverhang(item->font)));
    return result;
}
