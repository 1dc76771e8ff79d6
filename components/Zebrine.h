// components/Zebrine.h — the zebra rows both grids draw: every other row in a colour and font colour
// of its own.
#pragma once
#include "Colors.h"

struct TCellColors {
    TColor Brush;
    TColor Font;
    bool operator==(const TCellColors&) const = default;
};

struct TZebrine {
    bool On = false;
    TColor ZebrineColor = TColor(0xFFF8F8);
    TColor ZebrineFontColor = clWindowText;
    TColor ZebrineNormalColor = clWindow;
    TColor ZebrineNormalFontColor = clWindowText;

    // Turning it off also puts the normal rows back to the window's colours.
    void SetOn(bool value);
    TCellColors Colors(bool zebraRow) const {
        return zebraRow ? TCellColors{ZebrineColor, ZebrineFontColor}
                        : TCellColors{ZebrineNormalColor, ZebrineNormalFontColor};
    }
};
