// components/CalculatorEngine.h — the drop-down calculator's state machine without a widget: the
// display text and what each button does to it.
#pragma once
#include <QChar>
#include <QString>

class TCalculatorEngine {
public:
    // The display starts at "0", so an operator pressed first works.
    TCalculatorEngine() { Reset(); }

    QString Display;

    // Buttons. A display that does not read as a number ("-" alone, or emptied by BK) makes
    // Operator, Percent and PlusMinus raise EConvertError, and nothing changes.
    void Digit(int digit);
    void Decimal();
    // "+", "-", "*", "/" or "=". False when it had to divide by zero: the accumulated value stays.
    bool Operator(QChar op);
    // The display over 100, then "=" multiplying: after a, "+" and b it shows a × (b / 100).
    bool Percent();
    void PlusMinus();
    void ClearEntry();  // "CE"
    void Clear();       // "C": the operands too
    void Backspace();   // "BK": only while digits are being typed
    // Display "0", no operands entered, nothing pending; the operands keep their values.
    void Reset();

    static QString DivideByZeroMessage();

private:
    long double DisplayValue() const;
    bool OperatorStep(QChar op);

    // Extended precision: products of up to 18 digits stay exact.
    long double Calc1 = 0;  // accumulated value
    long double Calc2 = 0;  // second operand
    bool DecimalFlag = false;
    int NumOps = 0;
    QString LastInput;  // "none", "NUMS", "NEG" or "CE"
    QChar OpFlag = ' ';
    bool OnEditing = false;
};
