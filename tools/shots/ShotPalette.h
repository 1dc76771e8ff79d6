// tools/shots/ShotPalette.h — a picture written with a palette, for the pictures kept in the
// repository: a window's few flat colours and its text stay as they were, in well under half the bytes.
#pragma once
#include <QImage>

// The picture in 8 bits a pixel. The palette holds, for each of the 256 most used colour ranges
// (five bits a channel), its most used colour, so a rare colour of its own (a red label, a zebra
// row) keeps a place beside the greys of smoothed text; every pixel takes the nearest of them.
QImage WithPalette(const QImage& picture);
