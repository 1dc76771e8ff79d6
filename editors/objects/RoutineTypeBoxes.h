// editors/objects/RoutineTypeBoxes.h — a procedure parameter's or a function argument's type boxes
// set as the type typed asks: the size, scale, character set and scope boxes enabled or disabled,
// the character set given its text, and the focus moved.
#pragma once
#include "TypeTexts.h"

class QComboBox;
class QWidget;

struct TRoutineTypeBoxes {
    QWidget* size;
    QWidget* scale;
    QComboBox* charSet;
    QWidget* scope;
};

void ApplyTypeFields(const TRoutineTypeFields& fields, const TRoutineTypeBoxes& boxes);
