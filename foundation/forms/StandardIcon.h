// foundation/forms/StandardIcon.h — the style's icons of its standard glyphs, read once.
#pragma once
#include <QIcon>
#include <QStyle>

// The style's icon of a glyph. The style reads the icon's image files each time it is asked, so each
// glyph is read once and kept with the style.
QIcon StandardIcon(QStyle& style, QStyle::StandardPixmap glyph);
