/*
 * An editable combo box whose typed text is the value itself. ApplyCharCase re-cases the text on
 * every edit while keeping the cursor. Focus in and out switch the colours and run OnEnter and
 * OnExit, once per visit because of FEntered. The value getters parse currentText with
 * EditPrecision.
 */
#include "bsComboBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "EditTexts.h"
#include "Guarded.h"

TbsComboBox::TbsComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // what is typed is the value, not a new item
    // Nor is it swapped for an item of another letter case as the box is left, or completed into
    // one: "t_ação" typed beside a listed T_AÇÃO stays itself.
    completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The setText inside ApplyCharCase raises this signal again, and that second pass finds the
    // text already cased and returns.
    connect(this, &QComboBox::editTextChanged, this, [this] { ApplyCharCase(); });
}

void TbsComboBox::SetCharCase(TEditCharCase value) {
    if (value == FCharCase) return;
    FCharCase = value;
    ApplyCharCase();
}

void TbsComboBox::ApplyCharCase() {
    QLineEdit* edit = lineEdit();
    if (!edit) return;
    const QString cased = WithCharCase(edit->text(), FCharCase);
    if (cased == edit->text()) return;
    // setText moves the cursor to the end, so the old position is put back.
    const int cursor = edit->cursorPosition();
    edit->setText(cased);
    edit->setCursorPosition(cursor);
}

void TbsComboBox::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    SetBackgroundColor(this, value);
    // The line edit paints its own background, so it is coloured as well.
    if (lineEdit()) SetBackgroundColor(lineEdit(), value);
}

int TbsComboBox::GetValueInteger() const {
    return IntegerOf(currentText());
}

double TbsComboBox::GetValueFloat() const {
    return NumberOf(currentText());
}

QString TbsComboBox::GetValueDecimal() const {
    return DecimalText(currentText(), EditPrecision, true);
}

QString TbsComboBox::GetValueFloatStr() const {
    return PointText(currentText(), EditPrecision);
}

void TbsComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Focus that comes back without having left the box, as LeavesTheBox decides in focusOutEvent,
    // does not repeat the enter step. TextAtEnter is what Esc restores.
    if (FEntered) return;
    FEntered = true;
    Guarded([this] {
        SetColor(ColorOnFocus);
        TextAtEnter = currentText();
        if (OnEnter) OnEnter(this);
    });
}

void TbsComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (!FEntered || !LeavesTheBox(event->reason())) return;
    FEntered = false;
    Guarded([this] {
        // OnExit sees the no-focus colour and the updated TextAtEnter. ColorOnExit is applied
        // after it and is the colour the box keeps.
        SetColor(ColorNoFocus);
        TextAtEnter = currentText();
        if (OnExit) OnExit(this);
        SetColor(ColorOnExit);
    });
}

void TbsComboBox::keyPressEvent(QKeyEvent* event) {
    // With EnterAsTab on, Enter moves the focus on and does not reach the combo box.
    if (IsEnterKey(event) && EnterAsTab) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        setCurrentText(TextAtEnter);
        event->ignore();  // a dialog still closes on Esc
        return;
    }
    QComboBox::keyPressEvent(event);
}
