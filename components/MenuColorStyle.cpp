/*
 * A proxy style that paints menus and menu-bar items in the colours of a TMenuColors set. DrawItem
 * turns the item's style option into a TMenuItemState and asks MenuItemDrawParams for the fills,
 * outlines, check mark, icon place and text rectangle. It then paints these in that order, leaving
 * the submenu arrow to the base style with its palette recoloured. Menu panels, frames and empty
 * areas are filled here too; every other element goes to QProxyStyle.
 */
#include "MenuColorStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

QColor Q(TColor color) {
    return ColorToQColor(color);
}

}  // namespace

MenuColorStyle::MenuColorStyle(const TMenuColors& colors) : FColors(colors) {}

void MenuColorStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The cast comes first, so an element whose option is not a menu item falls through to the
    // checks below.
    if (item && (element == CE_MenuItem || element == CE_MenuBarItem)) {
        DrawItem(*item, painter, widget, element == CE_MenuBarItem);
        return;
    }
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, Q(FColors.BackColor));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MenuColorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    // A menu's margins take the caption colour, so no colour of the desktop's theme shows
    // around items painted in ours.
    if (element == PE_PanelMenu) {
        painter->fillRect(option->rect, Q(FColors.BackColor));
        return;
    }
    if (element == PE_FrameMenu) {
        painter->setPen(Q(FColors.IconBackColor));
        // The one-pixel pen is drawn inside the option rectangle, hence the rectangle shrunk by
        // one on the right and bottom.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MenuColorStyle::DrawItem(const QStyleOptionMenuItem& option, QPainter* painter, const QWidget* widget,
                              bool menuBarItem) const {
    TMenuItemState state;
    state.rect = option.rect;
    state.mirrored = option.direction == Qt::RightToLeft;
    state.menuBarItem = menuBarItem;
    state.hasImage = !option.icon.isNull();
    state.enabled = option.state.testFlag(State_Enabled);
    // A menu-bar item counts as selected only while enabled, so a disabled top-level entry never
    // takes the highlight.
    state.selected = option.state.testFlag(State_Selected) && (!menuBarItem || option.state.testFlag(State_Enabled));
    state.checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
    state.separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    state.isDefault = option.menuItemType == QStyleOptionMenuItem::DefaultItem;
    const TMenuDrawParams d = MenuItemDrawParams(FColors, state);

    painter->save();
    for (const TMenuDrawParams::TFill& fill : d.fills) painter->fillRect(fill.rect, Q(fill.color));
    // Antialiasing is on only for the rounded outlines. The fills before them, and the icon and
    // separator after, are drawn without it to keep pixel edges sharp.
    painter->setRenderHint(QPainter::Antialiasing);
    if (d.outline) {
        painter->setPen(Q(d.outlineColor));
        painter->setBrush(Qt::NoBrush);
        // Shifting the rectangle half a pixel inward puts the one-pixel pen on pixel centres, so
        // the antialiased outline stays one pixel wide.
        painter->drawRoundedRect(QRectF(d.captionArea).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    if (d.checkMark) {
        painter->setPen(Q(d.checkOutlineColor));
        if (d.checkTile) {
            painter->setBrush(Q(d.checkFillColor));
            painter->drawRoundedRect(QRectF(d.checkFrame).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        } else {
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(d.checkFrame).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
            painter->fillRect(d.checkFill, Q(d.checkFillColor));
        }
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (state.hasImage) {
        const QIcon::Mode mode = state.enabled ? QIcon::Normal : QIcon::Disabled;
        // The icon is at most 16 pixels square and leaves two pixels either side in the icon
        // column.
        const int size = std::min(16, d.iconColumn.width() - 4);
        painter->drawPixmap(d.imageAt, option.icon.pixmap(QSize(size, size), mode));
    }
    if (d.separatorLine) {
        painter->setPen(Q(d.separatorColor));
        painter->drawLine(d.lineFrom, d.lineTo);
        // A separator has no text. The painter state is restored before this early return, as it
        // is at the end.
        painter->restore();
        return;
    }

    QFont font = painter->font();
    font.setFamily("Tahoma");
    font.setBold(d.bold);
    font.setItalic(false);
    font.setUnderline(false);
    painter->setFont(font);
    painter->setPen(Q(d.fontColor));
    const int mnemonic =
        proxy()->styleHint(SH_UnderlineShortcut, &option, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    // Qt's items are taller than the class library's: the text is centred on the item's height.
    const int vertical = Qt::AlignVCenter;
    const QRect text = d.textRect.adjusted(0, -2, 0, 0);
    // The caption is the text before the first tab and the shortcut is everything after it; a
    // mirrored item swaps their sides.
    const QString caption = option.text.section('\t', 0, 0);
    const QString shortcut = option.text.section('\t', 1);
    const int captionSide = d.alignRight ? Qt::AlignRight : Qt::AlignLeft;
    painter->drawText(text, captionSide | vertical | mnemonic, " " + caption);
    if (!shortcut.isEmpty()) {
        const int shortcutSide = d.alignRight ? Qt::AlignLeft : Qt::AlignRight;
        painter->drawText(text, shortcutSide | vertical, shortcut + " ");
    }
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow the windowing system adds to owner-drawn items, in the caption's colour.
        QStyleOptionMenuItem arrow = option;
        const int size = text.height() / 2;
        // The arrow, a square half the text height, sits two pixels inside the far end of the
        // caption area, which is its left end when mirrored.
        arrow.rect = QRect(d.alignRight ? d.captionArea.left() + 2 : d.captionArea.right() - size - 2,
                           d.captionArea.center().y() - size / 2, size, size);
        arrow.palette.setColor(QPalette::ButtonText, Q(d.fontColor));
        arrow.palette.setColor(QPalette::WindowText, Q(d.fontColor));
        arrow.palette.setColor(QPalette::Text, Q(d.fontColor));
        // Only State_Enabled is kept, so the base style paints neither a disabled nor a selected
        // arrow and uses the recoloured palette.
        arrow.state = State_Enabled;
        QProxyStyle::drawPrimitive(d.alignRight ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, painter,
                                   widget);
    }
    painter->restore();
}
