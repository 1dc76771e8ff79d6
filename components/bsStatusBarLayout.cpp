/*
 * Geometry helpers for the status bar, in the order the bar uses them: ComputePanelWidths turns
 * panel settings into widths, PartEdges turns widths into right edges, PartRects turns edges into
 * part rectangles, and PanelContentLayout places the image and text inside one part.
 */
#include "bsStatusBarLayout.h"

#include <algorithm>

QList<int> ComputePanelWidths(const QList<TPanelWidth>& panels, int clientWidth, bool sizeGrip) {
    const qsizetype n = std::min<qsizetype>(panels.size(), kMaxParts);
    QList<int> widths(n);
    // Fixed and fitted widths come out of the room left after the grip, and AutoSize panels split
    // what remains equally, rounded down and never below 0; at 300 without a grip, a fixed 50 and
    // a fitted 48 leave 101 for each of two AutoSize panels.
    int room = clientWidth - (sizeGrip ? kSizeGripRoom : 0);
    int shared = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const TPanelWidth& p = panels.at(i);
        if (p.AutoSize) {
            ++shared;
            continue;
        }
        int width = p.Width;
        if (p.AutoWidth) {
            // Text plus an indent on each side plus 2, plus the image and a 2 px gap: text 40 and
            // indent 3 give 48. The clamp applies MinWidth then MaxWidth; fixed widths are not
            // clamped here.
            width = p.TextWidth + 2 * p.Indent + 2 + (p.ImageWidth > 0 ? p.ImageWidth + 2 : 0);
            if (width < p.MinWidth) width = p.MinWidth;
            if (width > p.MaxWidth) width = p.MaxWidth;
        }
        widths[i] = width;
        room -= width;
    }
    const int each = shared > 0 ? std::max(0, room / shared) : 0;
    for (qsizetype i = 0; i < n; ++i)
        if (panels.at(i).AutoSize) widths[i] = each;
    return widths;
}

QList<int> PartEdges(const QList<int>& widths) {
    QList<int> edges;
    int right = 0;
    // A running sum over every width but the last, then -1 so the last part runs to the bar's end:
    // {50,48,101,101} give {50,98,199,-1}.
    for (qsizetype i = 0; i + 1 < widths.size(); ++i) edges << (right += widths.at(i));
    edges << -1;
    return edges;
}

QList<QRect> PartRects(const QList<int>& edges, const QSize& bar) {
    constexpr int kGap = 2;
    QList<QRect> rects;
    int left = 0;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const bool last = edges.at(i) < 0;
        const int right = last ? bar.width() : std::min(edges.at(i), bar.width());
        // Every part but the last stops 2 px short of its edge; edges beyond the bar are cut to
        // it, and left never moves back, so no width is negative.
        rects << QRect(left, 0, std::max(0, right - left - (last ? 0 : kGap)), bar.height());
        left = std::max(left, right);
    }
    return rects;
}

TPanelContent PanelContentLayout(TAlignment alignment, const QRect& item, int indent, int imageWidth, int textWidth) {
    const int left = item.left();
    const int right = item.left() + item.width();
    int x;
    switch (alignment) {
        case taRightJustify:
            x = right - imageWidth - indent - 1;
            break;
        case taCenter:
            // Centring counts the image and the text but not the 2 px gap between them.
            x = left + (item.width() - textWidth - imageWidth) / 2;
            break;
        default:
            x = left + indent + 1;
    }
    const bool rightAnchored = alignment == taRightJustify;
    TPanelContent content{x, x};
    // The text follows the image by 2 px, or with right alignment ends 2 px before it: item
    // 10..110, indent 3, image 16 and text 40 give image 14 and text 32 on the left, and image 90
    // and text 48 on the right.
    if (imageWidth > 0) content.TextX = rightAnchored ? x - 2 : x + imageWidth + 2;
    if (rightAnchored) content.TextX -= textWidth;
    return content;
}
