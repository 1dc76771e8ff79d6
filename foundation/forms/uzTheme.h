// foundation/forms/uzTheme.h — the seven colour themes that recolour a form and the controls on it by
// their kind and tag ("default", "branco", "azul", "verde", "prata", "ouro", "negro").
#pragma once
#include <QString>

#include "Colors.h"

class QWidget;

// The theme key in use, compared without letter case. The main window sets it from the
// preferences file and its theme menu; every base form applies it when shown.
QString& ActiveThemeName();

// Applies the theme ActiveThemeName names; a key that names none changes nothing. Each theme
// starts from the form as designed: what an earlier theme set is put back first, so a theme looks
// the same whichever theme came before.
void ApplyTheme(QWidget& form);
// A part built into a window that was already themed (a page built when first shown, a pane built
// when first used): it and its controls take the theme in use as they would have had they been
// there when the window was themed.
void ApplyThemeToPart(QWidget& part);
// The themes one by one: the form by its tag, then every control it holds, in order, by the first
// kind it is; containers also style their direct child controls.
void ApplyThemeDefault(QWidget& form);
void ApplyThemeWhite(QWidget& form);
void ApplyThemeBlue(QWidget& form);
void ApplyThemeGreen(QWidget& form);
void ApplyThemeSilver(QWidget& form);
void ApplyThemeGold(QWidget& form);
void ApplyThemeBlack(QWidget& form);

// Per channel (1 − a) × B + a × A with a = alpha / 255 in single precision, to the nearest integer
// with halves to even; system colours come from the fixed table. Alpha 0 gives B, 255 gives A.
TColor BlendColors(TColor a, TColor b, int alpha);
