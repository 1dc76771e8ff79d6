/*
 * Builds an 8-bit version of a picture from its own colours. Each colour's pixels are counted, and
 * colours are grouped into ranges by their top five bits per channel. Each range keeps the colour
 * it uses most. The 256 ranges with the most pixels supply the palette, and Qt's indexed
 * conversion maps every pixel onto it.
 */
#include "ShotPalette.h"

#include <QHash>
#include <QList>
#include <algorithm>

namespace {

struct TColourRange {
    qint64 pixels = 0;  // of every colour in the range
    QRgb colour = 0;    // its most used colour
    qint64 colourPixels = 0;
};

// Drops the low three bits of each channel and packs red, green, blue into 15 bits (0..32767); for
// example (200,100,50) gives 25<<10 | 12<<5 | 6 = 25990.
int ColourRangeOf(QRgb colour) {
    return (qRed(colour) >> 3) << 10 | (qGreen(colour) >> 3) << 5 | qBlue(colour) >> 3;
}

}  // namespace

QImage WithPalette(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Forcing the top byte to 0xff keeps RGB32's unused alpha byte from splitting one visible
        // colour into two keys.
        for (int x = 0; x < image.width(); ++x) ++counts[line[x] | 0xff000000u];
    }
    QHash<int, TColourRange> ranges;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        TColourRange& range = ranges[ColourRangeOf(it.key())];
        range.pixels += it.value();
        // Ties go to the lower colour, so the same picture always gets the same palette.
        if (it.value() > range.colourPixels || (it.value() == range.colourPixels && it.key() < range.colour)) {
            range.colour = it.key();
            range.colourPixels = it.value();
        }
    }
    QList<TColourRange> used = ranges.values();
    // QHash iteration order is not fixed, so the tie on lower colour is what makes the palette's
    // order repeatable.
    std::sort(used.begin(), used.end(), [](const TColourRange& a, const TColourRange& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.colour < b.colour;
    });
    QList<QRgb> palette;
    // A picture with fewer than 256 ranges gets a shorter palette.
    for (qsizetype i = 0; i < std::min<qsizetype>(256, used.size()); ++i) palette.append(used[i].colour);
    return image.convertToFormat(QImage::Format_Indexed8, palette);
}
