/*
 * A calculator state machine that works on the display text: Digit and Decimal edit Display, and
 * each operator folds the display into the accumulated value Calc1 through OperatorStep, which
 * applies the pending OpFlag. LastInput records whether digits were being typed ("NUMS"), a
 * leading minus was entered ("NEG"), an entry was cleared ("CE") or none of these. NumOps counts
 * the operands entered and goes back to 1 after each computation.
 */
#include "CalculatorEngine.h"

#include "FormatSettings.h"

namespace {

QString General(long double value) {
    // Typing rebuilds the display through this, so a leading zero drops: "0" followed by 5 gives
    // "5".
    return ExtendedToStrF(value, ffGeneral, 15, 0);
}

}  // namespace

QString TCalculatorEngine::DivideByZeroMessage() {
    return QString::fromUtf8("Impossível dividir por zero!");
}

long double TCalculatorEngine::DisplayValue() const {
    return StrToExtended(Display);
}

void TCalculatorEngine::Reset() {
    DecimalFlag = false;
    NumOps = 0;
    LastInput = "none";
    OpFlag = ' ';
    Display = "0";
    OnEditing = false;
}

void TCalculatorEngine::Digit(int digit) {
    OnEditing = true;
    // Read before LastInput is overwritten: the minus typed before the first digit is put back
    // after the display is rebuilt from 0.
    const bool negative = LastInput == "NEG";
    if (LastInput != "NUMS") {
        Display = General(0);
        DecimalFlag = false;
    }
    const QString d = QString::number(digit);
    // After the decimal separator digits are appended as text, so "1.50" keeps its trailing zero;
    // before it the number is re-read and re-formatted.
    if (DecimalFlag)
        Display += d;
    else
        Display = General(StrToExtended(Display + d));
    if (negative) Display.prepend('-');
    LastInput = "NUMS";
}

void TCalculatorEngine::Decimal() {
    if (LastInput != "NUMS") Display = General(0);
    // A second press adds no second separator.
    if (!DecimalFlag) Display += FormatSettings().DecimalSeparator;
    DecimalFlag = true;
    LastInput = "NUMS";
}

bool TCalculatorEngine::Operator(QChar op) {
    OnEditing = false;
    return OperatorStep(op);
}

bool TCalculatorEngine::Percent() {
    // Percent replaces the pending operator with '%', which multiplies: 200, "+", 10 and Percent
    // give Calc1 200, display 0.1, then 200 × 0.1 = 20 shown. NumOps is raised here because
    // LastInput is no longer "NUMS", so OperatorStep will not count this operand itself.
    const QString percent = General(DisplayValue() / 100);
    Display = percent;
    LastInput = "none";
    OpFlag = '%';
    ++NumOps;
    DecimalFlag = true;
    return OperatorStep('=');
}

void TCalculatorEngine::PlusMinus() {
    const long double value = DisplayValue();
    // The sign is toggled on the text: a positive value gains "-" and a negative one loses its
    // first character; a zero such as "0.000" becomes "0".
    if (value > 0)
        Display.prepend('-');
    else if (value < 0)
        Display.remove(0, 1);
    else
        Display = "0";
}

void TCalculatorEngine::ClearEntry() {
    Display = "0";
    DecimalFlag = false;
    LastInput = "CE";
}

void TCalculatorEngine::Clear() {
    Display = "0";
    Calc1 = 0;
    Calc2 = 0;
    Reset();
}

void TCalculatorEngine::Backspace() {
    // This can empty the display, which the next operator then fails to read.
    if (OnEditing) Display.chop(1);
}

bool TCalculatorEngine::OperatorStep(QChar op) {
    const QString tempReadout = Display;
    // Read before anything changes, so a display that is no number leaves the state as it was.
    const int numOps = NumOps + (LastInput == "NUMS" ? 1 : 0);
    bool divided = true;
    if (numOps == 0) {
        NumOps = numOps;
        // With no operand yet, "-" starts a negative number.
        if (op == '-' && LastInput != "NEG") {
            Display.prepend('-');
            LastInput = "NEG";
        }
    } else if (numOps == 1) {
        Calc1 = DisplayValue();
        NumOps = numOps;
        // "5", "-", "-", 3, "=": the second "-" shows "-", the 3 becomes "-3", and 5 − (−3) gives
        // 8. After "=" a "-" is an operator, not a sign.
        if (op == '-' && LastInput != "NUMS" && OpFlag != '=') {
            Display = "-";
            LastInput = "NEG";
        }
    } else {
        Calc2 = StrToExtended(tempReadout);
        NumOps = numOps;
        switch (OpFlag.unicode()) {
            case '%':
            case '*':
                Calc1 *= Calc2;
                break;
            case '+':
                Calc1 += Calc2;
                break;
            case '-':
                Calc1 -= Calc2;
                break;
            case '/':
                // Dividing by zero leaves Calc1 as it was; the display is still re-formatted and
                // false is returned.
                if (Calc2 != 0)
                    Calc1 /= Calc2;
                else
                    divided = false;
                break;
            case '=':
                // After "=", the new operand replaces the value, so "=", 7 and "+" start over from
                // 7.
                Calc1 = Calc2;
                break;
        }
        Display = ExtendedToStrF(Calc1, ffGeneral, 20, 2);
        NumOps = 1;
    }
    // While a sign is pending, OpFlag is kept so the operator before it still applies.
    if (LastInput != "NEG") {
        LastInput = "none";
        OpFlag = op;
    }
    return divided;
}
