/*
 * Sets a routine's type boxes from a TRoutineTypeFields: each listed field's box is switched on or
 * off, the character set box takes the given text when there is one, and the focus box is focused
 * only if it ends up enabled.
 */
#include "RoutineTypeBoxes.h"

#include <QComboBox>

namespace {

// Maps a field to its box; a value outside the four handled cases gives nullptr.
QWidget* Box(const TRoutineTypeBoxes& boxes, TRoutineField field) {
    switch (field) {
        case TRoutineField::Size:
            return boxes.size;
        case TRoutineField::Scale:
            return boxes.scale;
        case TRoutineField::CharSet:
            return boxes.charSet;
        case TRoutineField::Scope:
            return boxes.scope;
    }
    return nullptr;
}

}  // namespace

void ApplyTypeFields(const TRoutineTypeFields& fields, const TRoutineTypeBoxes& boxes) {
    // The enabled list runs before the disabled one, so a field in both lists ends disabled.
    for (TRoutineField field : fields.enabled) Box(boxes, field)->setEnabled(true);
    for (TRoutineField field : fields.disabled) Box(boxes, field)->setEnabled(false);
    if (fields.charSet) boxes.charSet->setCurrentText(*fields.charSet);
    // Checked after both passes, so isEnabled sees what this call just set.
    if (QWidget* focus = Box(boxes, fields.focus); focus->isEnabled()) focus->setFocus();
}
