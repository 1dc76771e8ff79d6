// components/MenuDrawParams.h — how the menu colouring paints one menu item, without a widget: the
// icon column, the caption area, the fills in order, the colours of text, outline, check mark and
// separator, and where the text goes.
#pragma once
#include <QPoint>
#include <QRect>
#include <vector>

#include "Colors.h"

struct TMenuColors {
    TColor BackColor = RGB(0xE1, 0xE1, 0xE1);      // caption area
    TColor IconBackColor = RGB(0xD1, 0xD1, 0xD1);  // icon column; whole top-level items of a menu bar
    TColor SelectedBackColor = TColor(0xDCCFC7);   // caption area of the selected item
    TColor FontColor = clBlack;                    // caption of an enabled item
    TColor SelectedFontColor = clNavy;             // outline and caption of the selected item
    TColor DisabledFontColor = clGray;             // caption of a disabled item, selected or not
    TColor SeparatorColor = RGB(0xD1, 0xD1, 0xD1);
    TColor CheckedColor = clGray;                // outline of the check mark
    TColor CheckedSignColor = TColor(0xA56D39);  // fill of the check mark
};

struct TMenuItemState {
    QRect rect;
    bool mirrored = false;     // right-to-left menus
    bool menuBarItem = false;  // a top-level item of a menu bar
    bool hasImage = false;
    bool selected = false;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    bool isDefault = false;
};

struct TMenuDrawParams {
    static constexpr int IconColumnWidth = 20;

    struct TFill {
        QRect rect;
        TColor color;
    };
    QRect iconColumn;
    QRect captionArea;
    std::vector<TFill> fills;  // painted in this order
    TColor fontColor = clBlack;
    bool outline = false;  // a rounded 6 × 6 outline around the caption area
    TColor outlineColor = clNavy;
    // A check mark without an image: a rounded 3 × 3 frame and a filled square inside it; with
    // an image: a rounded tile under the image, filled and outlined.
    bool checkMark = false;
    bool checkTile = false;
    QRect checkFrame;
    QRect checkFill;
    TColor checkOutlineColor = clGray;
    TColor checkFillColor = clNavy;
    QPoint imageAt;
    // A separator is its line alone.
    bool separatorLine = false;
    QPoint lineFrom;
    QPoint lineTo;
    TColor separatorColor = clGray;
    QRect textRect;           // the caption area moved in by 2 pixels at the left and top
    bool alignRight = false;  // mirrored captions; shortcuts go to the other side
    bool bold = false;
};

TMenuDrawParams MenuItemDrawParams(const TMenuColors& colors, const TMenuItemState& item);
