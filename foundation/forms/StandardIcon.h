// foundation/forms/StandardIcon.h — the style's icons of its standard glyphs, read once, and each
// image of one read only when it is first drawn at its size.
#pragma once
#include <QIcon>
#include <QStyle>

// The style's icon of a glyph, kept with the style. Qt's own style reads every size of a glyph's
// image (16, 32 and 128 pixels) when asked for its icon; for the glyphs it draws from its images,
// the icon returned reads only the image of the size drawn, when first drawn, and draws exactly
// what the style's icon draws. A proxy style (the program's own) is taken for its base style, whose
// icons it gives. Any other glyph, style or icon theme gets the style's own icon.
QIcon StandardIcon(QStyle& style, QStyle::StandardPixmap glyph);

// The glyphs whose icon reads its images when drawn: those Qt's own style draws from square images
// of its resources, in the sizes it declares them.
QList<QStyle::StandardPixmap> GlyphsReadWhenDrawn();
