/*
 * Holds the helpers the edit and combo boxes share, and the edit box itself. Every text change,
 * typed or assigned, passes through TextChanged, which applies the letter case and then Change,
 * which refreshes the cached number values and raises OnChange. The focus-in handler runs DoEnter
 * once per entry, guarded by FEntered. A real leave runs DoExit, which formats numbers or
 * completes and checks dates and times. A failed check goes to Refuse, which zeroes the values,
 * warns, and takes the focus back. Programmatic rewrites go through ReplaceText, so the cursor
 * keeps its distance from the end.
 */
#include "bsEdit.h"

#include <QKeyEvent>
#include <QTimer>

#include "Clock.h"
#include "FormatSettings.h"
#include "Guarded.h"
#include "Prompter.h"

namespace {

// DoEnter compares maxLength() with this to tell whether a limit was set; only an unlimited
// etFloat box gets 24.
constexpr int kNoMaxLength = 32767;  // QLineEdit's own limit: no maximum was set

}  // namespace

bool IsEnterKey(const QKeyEvent* event) {
    // Both Return and keypad Enter count, but only with no modifier besides the keypad flag, so
    // Shift+Enter or Ctrl+Enter does not.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void SetBackgroundColor(QWidget* widget, TColor color) {
    const QColor qt = ColorToQColor(color);
    // A colour ColorToQColor cannot map leaves the palette as it is.
    if (!qt.isValid()) return;
    QPalette palette = widget->palette();
    // The enabled look only: a disabled box keeps the disabled background, so it never looks typeable.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, qt);
    widget->setPalette(palette);
}

QString WithCharCase(const QString& text, TEditCharCase charCase) {
    switch (charCase) {
        case ecUpperCase:
            return AnsiUpperCase(text);
        case ecLowerCase:
            return AnsiLowerCase(text);
        case ecIdentifier: {
            QString cased = text;
            bool quoted = false;
            for (QChar& c : cased) {
                // Example: x."Ab"y becomes X."Ab"Y; each quote flips the state, so an unclosed
                // quote keeps the rest of the text as typed.
                if (c == '"')
                    quoted = !quoted;  // a doubled quote inside closes and opens again
                else if (!quoted)
                    c = c.toUpper();
            }
            return cased;
        }
        default:
            return text;
    }
}

bool LeavesTheBox(Qt::FocusReason reason) {
    // Switching windows or opening a popup keeps the box entered, so neither DoExit nor a second
    // DoEnter runs when the focus comes back.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TbsEdit::TbsEdit(QWidget* parent) : QLineEdit(parent) {
    // Assigned text reaches this as well as typed text, so the case rule and Change apply to both.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { Guarded([&] { TextChanged(text); }); });
}

void TbsEdit::SetDateFormat(const QString& value) {
    // Whitespace-only counts as blank.
    FDateFormat = value.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : value;
}

void TbsEdit::SetEditAlign(TEditAlign value) {
    if (value == FEditAlign) return;
    FEditAlign = value;
    // The vertical centring is kept whatever the horizontal choice.
    const Qt::Alignment horizontal = value == eaRight    ? Qt::AlignRight
                                     : value == eaCenter ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TbsEdit::SetCharCase(TEditCharCase value) {
    if (value == FCharCase) return;
    FCharCase = value;
    // ReplaceText does nothing when the new case leaves the text unchanged.
    ReplaceText(WithCharCase(text(), value));
}

void TbsEdit::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    ShowColor();
}

void TbsEdit::ShowColor() {
    // SetColor returns early on an unchanged colour, so this runs only on a new colour or a
    // read-only switch.
    if (!isReadOnly()) return SetBackgroundColor(this, FColor);
    // A box that takes no typing looks like a disabled one, whatever its colour.
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, palette.color(QPalette::Disabled, QPalette::Base));
    setPalette(palette);
}

void TbsEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Toggling read-only switches between FColor and the disabled look.
    if (event->type() == QEvent::ReadOnlyChange) ShowColor();
}

void TbsEdit::SetValueInteger(int value) {
    // When Change hands in a freshly read value that differs from the cache, the text is rewritten
    // to QString::number of it.
    if (value == FValueInteger) return;
    FValueInteger = value;
    ReplaceText(QString::number(value));
}

void TbsEdit::SetValueDate(const TDateTime& value) {
    FValueDate = value;
    // A zero date is stored, but the text stays as it is; a value with an invalid date part clears
    // the text.
    if (value == TDateTime()) return;
    ReplaceText(value.Date().isValid() ? DateToStr(value.Date()) : QString());
}

void TbsEdit::SetValueTime(const TDateTime& value) {
    FValueTime = value;
    if (value == TDateTime()) return;
    ReplaceText(TimeToStr(value.Time()));
}

void TbsEdit::SetValueFloat(double value) {
    // An exact comparison: any bit difference rewrites the text through FloatToStr.
    if (value == FValueFloat) return;
    FValueFloat = value;
    ReplaceText(FloatToStr(value));
}

int TbsEdit::GetValueInteger() const {
    QDate date;
    switch (EditType) {
        case etDate:
            // A date reads as its day number, and 0 when it does not parse.
            return TryStrToDate(text(), date) ? static_cast<int>(DateTimeToNumber(TDateTime(date))) : 0;
        case etTime:
            return 0;  // a time of day has no whole days
        default:
            return IntegerOf(text());
    }
}

double TbsEdit::GetValueFloat() const {
    QDate date;
    QTime time;
    switch (EditType) {
        case etDate:
            return TryStrToDate(text(), date) ? DateTimeToNumber(TDateTime(date)) : 0;
        case etTime:
            return TryStrToTime(text(), time) ? DateTimeToNumber(TDateTime::FromTime(time)) : 0;
        default:
            return NumberOf(text());
    }
}

QString TbsEdit::GetValueDecimal() const {
    return DecimalText(text(), EditPrecision);
}

QString TbsEdit::GetValueFloatStr() const {
    return PointText(text(), EditPrecision);
}

// Example: "1234" with the cursor at 2 is 2 from the end; after "1.234" the cursor goes to 3,
// still before "34". A shorter text clamps the position at 0.
void TbsEdit::ReplaceText(const QString& value) {
    if (value == text()) return;
    const qsizetype fromEnd = text().size() - cursorPosition();
    setText(value);
    setCursorPosition(static_cast<int>(qMax<qsizetype>(0, value.size() - fromEnd)));
}

void TbsEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A focus-in that did not follow a real leave, such as after the window was reactivated, does
    // not run the entry step again.
    if (FEntered) return;
    FEntered = true;
    Guarded([this] { DoEnter(); });
}

void TbsEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!FEntered || !LeavesTheBox(event->reason())) return;
    FEntered = false;
    Guarded([this] { DoExit(); });
}

void TbsEdit::keyPressEvent(QKeyEvent* event) {
    // The key is consumed, so no default button of the dialog fires.
    if (IsEnterKey(event) && EnterAsTab) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        setText(TextAtEnter);
        event->ignore();  // a dialog still closes on Esc
        return;
    }
    const QString typed = event->text();
    // Only single printable characters are filtered by the type; control keys, characters below
    // space and multi-character input pass on.
    if (typed.size() == 1 && typed.at(0) >= QChar(' ') && !EditAcceptsChar(EditType, typed.at(0))) return;
    QLineEdit::keyPressEvent(event);
}

void TbsEdit::DoEnter() {
    SetColor(ColorOnFocus);
    TextAtEnter = text();
    // Date and time limits fit "dd/MM/yyyy", "hh:mm:ss" and "hh:mm"; they are never lifted on
    // exit.
    if (EditType == etFloat && maxLength() == kNoMaxLength) setMaxLength(24);
    if (EditType == etDate) setMaxLength(10);
    if (EditType == etTime) setMaxLength(TimeFull ? 8 : 5);
    if (OnEnter) OnEnter(this);
}

bool TbsEdit::DoExit() {
    SetColor(ColorNoFocus);
    // The snapshot is the text as left, before formatting rewrites it.
    TextAtEnter = text();
    if (EditType == etInteger || EditType == etFloat) {
        try {
            ExitFormatting();
        } catch (const EConvertError& e) {
            Refuse(QString::fromUtf8(e.what()));
            // On failure neither OnExit nor ColorOnExit follows, and Refuse's refocus runs DoEnter
            // again, since FEntered is already false.
            return false;
        }
    }
    if (EditType == etDate && !CheckDate()) return false;
    if (EditType == etTime && !CheckTime()) return false;
    if (OnExit) OnExit(this);
    SetColor(ColorOnExit);
    return true;
}

void TbsEdit::ExitFormatting() {
    if (EditType != etInteger && EditType != etFloat) return;
    // The minus moves first, so a text like "5-" reads as -5 before parsing.
    ReplaceText(MinusToFront(text()));
    if (EditType == etInteger) {
        SetValueInteger(IntegerOf(text()));
        return;
    }
    FValueDecimal = DecimalText(text(), EditPrecision);
    FValueFloatStr = PointText(text(), EditPrecision);
    const double value = StrToFloat(FValueDecimal);
    SetValueFloat(value);
    // 15 significant digits, EditPrecision decimals, with thousands separators.
    if (UseTextAsDecimal) ReplaceText(FloatToStrF(value, ffNumber, 15, EditPrecision));
}

void TbsEdit::TextChanged(const QString& text) {
    const QString cased = WithCharCase(text, FCharCase);
    if (cased != text) {
        // ReplaceText re-emits textChanged, so this runs again nested; the second pass sees the
        // cased text unchanged and calls Change, so OnChange fires once.
        ReplaceText(cased);  // the change of the new text does the rest
        return;
    }
    Change();
}

void TbsEdit::Change() {
    const QString before = text();
    if (EditType == etFloat) {
        try {
            FValueDecimal = DecimalText(before, EditPrecision);
            FValueFloatStr = PointText(before, EditPrecision);
            SetValueFloat(StrToFloat(FValueDecimal));
        } catch (const EConvertError&) {
            // A number half typed ("-", "1E") counts as 0 until the box is left; the text stays.
            FValueDecimal = DecimalText("0", EditPrecision);
            FValueFloatStr = PointText("0", EditPrecision);
            // Set directly rather than through SetValueFloat, so the half-typed text is not
            // rewritten.
            FValueFloat = 0;
        }
    } else if (EditType == etInteger) {
        try {
            SetValueInteger(IntegerOf(before));
        } catch (const EConvertError&) {
            FValueInteger = 0;
        }
    }
    // A rewrite inside the value setters already raised OnChange through the nested change, so
    // skipping here avoids a second call.
    if (text() != before) return;  // rewritten: the new text's change told OnChange
    if (OnChange) OnChange(this);
}

bool TbsEdit::CheckDate() {
    if (DateBrFormat) SetDateFormat("dd/MM/yyyy");
    // The completion is computed before the blank test, but a blank box that is not forced passes
    // without writing text or values.
    const QString completed = CompleteDate(text(), FDateFormat, Today());
    if (!ForcesDateTime && text().trimmed().isEmpty()) return true;
    ReplaceText(completed);
    QDate date;
    if (!TryStrToDate(completed, date)) {
        Refuse("\"" + completed + QString::fromUtf8("\" não é uma data válida!"));
        return false;
    }
    FValueDate = TDateTime(date);
    // The day number is kept as both the integer and the float value.
    FValueInteger = static_cast<int>(DateTimeToNumber(FValueDate));
    FValueFloat = FValueInteger;
    return true;
}

bool TbsEdit::CheckTime() {
    const QString completed = CompleteTime(text(), TimeFull);
    if (!ForcesDateTime && text().trimmed().isEmpty()) return true;
    ReplaceText(completed);
    QTime time;
    if (!TryStrToTime(completed, time)) {
        Refuse("\"" + completed + QString::fromUtf8("\" não é uma hora válida!"));
        return false;
    }
    FValueTime = TDateTime::FromTime(time);
    // The float value is the time as a fraction of a day.
    FValueFloat = DateTimeToNumber(FValueTime);
    return true;
}

void TbsEdit::Refuse(const QString& message) {
    FValueInteger = 0;
    FValueFloat = 0;
    FValueDate = TDateTime();
    FValueTime = TDateTime();
    if (EditType == etFloat) {
        FValueDecimal = DecimalText("0", EditPrecision);
        FValueFloatStr = PointText("0", EditPrecision);
    }
    prompter().warning(message);
    // Queued so it runs after the focus change under way has finished, instead of inside the
    // focus-out handler.
    QTimer::singleShot(0, this, [this] { setFocus(); });
}
