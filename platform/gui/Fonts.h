// platform/gui/Fonts.h — the program's font, and the Windows font names the stored files and forms
// use mapped to families this machine has, so code keeps a fixed pitch.
#pragma once
#include <QFont>

// The font every window starts from.
QFont ProgramFont();

// Pixels the font's accented capitals ("Í", "Ã") and its cedilla reach beyond its own line, above
// its ascent or below its descent, whichever is more: the usual Linux fonts draw an accent over a
// capital above their ascent. 0 for a font whose line holds them.
int LetterOverhang(const QFont& font);

// Maps each Windows font name that is not installed to an installed family of its kind: the code
// fonts ("Consolas", "Courier New", ...) to a fixed-pitch family, the others to the desktop's
// general family. A font keeps the name it was given, so what is stored is written back as it was;
// only what is drawn changes. Run once at start; running again changes nothing.
void InstallFontSubstitutes();
