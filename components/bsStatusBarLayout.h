// components/bsStatusBarLayout.h — the status bar's arithmetic without a widget: each panel's width
// (fixed, fitted to its text, or sharing the room left), the parts' edges and rectangles, and where
// a panel's image and text go.
#pragma once
#include <QList>
#include <QRect>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TPanelWidth {
    bool AutoSize = false;   // shares the room the other panels leave
    bool AutoWidth = false;  // fitted to its text
    int Width = 50;
    int MinWidth = 0;
    int MaxWidth = 10000;
    int TextWidth = 0;  // of its text in its font
    int Indent = 0;
    int ImageWidth = 0;  // the image list's width when the panel shows an image, else 0
};

constexpr int kMaxParts = 128;  // the most parts a bar has
constexpr int kSizeGripRoom = 16;

// The widths of the first kMaxParts panels.
QList<int> ComputePanelWidths(const QList<TPanelWidth>& panels, int clientWidth, bool sizeGrip);
// The right edge of each part; the last runs to the end of the bar (-1). One part to the end
// when there are no panels.
QList<int> PartEdges(const QList<int>& widths);
// The parts' rectangles, 2 pixels apart, in a bar of that size.
QList<QRect> PartRects(const QList<int>& edges, const QSize& bar);

struct TPanelContent {
    int ImageX;
    int TextX;
};
// Where a panel draws its image and its text in the item rectangle, by its alignment.
TPanelContent PanelContentLayout(TAlignment alignment, const QRect& item, int indent, int imageWidth, int textWidth);
