/*
 * Turning zebra rows on keeps the normal rows' colours as they were.
 */
#include "Zebrine.h"

void TZebrine::SetOn(bool value) {
    On = value;
    if (value) return;
    ZebrineNormalColor = clWindow;
    ZebrineNormalFontColor = clWindowText;
}
