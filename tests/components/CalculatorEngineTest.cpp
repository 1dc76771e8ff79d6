/*
 * Drives TCalculatorEngine by button captions and checks its Display text after each sequence.
 * Press maps each caption to one engine call and reports whether a division by zero was refused.
 * Each case starts from a fresh engine, so no state carries over between cases. The cases cover
 * chained operations, percent, sign changes, editing keys, extended-precision results, division by
 * zero and a display that is no number.
 */
#include <gtest/gtest.h>

#include "CalculatorEngine.h"
#include "FormatSettings.h"

namespace {

// Presses buttons by their captions; returns false when a division by zero was refused.
bool Press(TCalculatorEngine& calc, const QStringList& keys) {
    bool ok = true;
    for (const QString& key : keys) {
        if (key.size() == 1 && key.at(0).isDigit())
            calc.Digit(key.toInt());
        else if (key == ",")
            calc.Decimal();
        else if (key == "%")
            ok = calc.Percent() && ok;
        else if (key == "+/-")
            calc.PlusMinus();
        else if (key == "CE")
            calc.ClearEntry();
        else if (key == "C")
            calc.Clear();
        else if (key == "BK")
            calc.Backspace();
        else
            ok = calc.Operator(key.at(0)) && ok;
    }
    return ok;
}

}  // namespace

TEST(CalculatorEngine, Sequences) {
    // Brazilian settings use a comma as the decimal separator, as in 5,50. The settings are
    // shared, so this test sets them itself.
    FormatSettings() = TFormatSettings::Brazilian();
    struct Case {
        QStringList keys;
        QString display;
    };
    // Percent takes a share of the first operand: 200 + 10 % shows 20, which is 10 per cent of
    // 200. With no operator, 50 % shows 0,5.
    const Case cases[] = {
        {{}, "0"},
        {{"1", "2", "+", "3", "="}, "15"},
        {{"0", "0", "5"}, "5"},
        {{"0", "0", "5", ",", "5", "0"}, "5,50"},
        {{"2", "0", "0", "+", "1", "0", "%"}, "20"},
        {{"7", "-", "9", "="}, "-2"},
        {{"6", "*", "7", "=", "+", "1", "="}, "43"},     // the result goes on
        {{"1", "/", "3", "="}, "0,333333333333333333"},  // extended precision: 18 digits
        {{"-", "5", "+", "2", "="}, "-3"},               // an operator first: the display starts at 0
        {{"+", "4", "="}, "4"},
        {{"9", "*", "-", "2", "="}, "-18"},  // a negative second operand
        {{"4", "+/-"}, "-4"},
        {{"4", "+/-", "+/-"}, "4"},
        {{"0", "+/-"}, "0"},
        {{"1", "2", "3", "BK"}, "12"},
        {{"1", "2", "+", "BK"}, "12"},  // BK right after an operator changes nothing
        {{"8", "+", "5", "CE", "2", "="}, "10"},
        {{"8", "+", "5", "C"}, "0"},
        {{"8", "+", "5", "C", "3", "="}, "3"},
        {{",", "5"}, "0,5"},
        {{"5", "0", "%"}, "0,5"},
    };
    for (const Case& c : cases) {
        TCalculatorEngine calc;
        Press(calc, c.keys);
        EXPECT_EQ(calc.Display, c.display) << c.keys.join(' ').toStdString();
    }
}

// Results are computed and shown in extended precision: whole products of up to 18 digits exactly.
TEST(CalculatorEngine, ExtendedPrecision) {
    FormatSettings() = TFormatSettings::Brazilian();
    // Splits each operand into one-character captions, so 0,1 becomes 0, comma, 1, and the
    // sequence ends with =.
    const auto keys = [](const QString& a, QChar op, const QString& b) {
        QStringList k;
        for (const QChar c : a) k << QString(c);
        k << QString(op);
        for (const QChar c : b) k << QString(c);
        return k << "=";
    };
    struct Case {
        QStringList keys;
        QString display;
    };
    // 999999999 squared has 18 digits and shows in full. 9999999999 squared has 20 digits and
    // switches to scientific notation.
    const Case cases[] = {
        {keys("99999999", '*', "99999999"), "9999999800000001"},
        {keys("999999999", '*', "999999999"), "999999998000000001"},
        {keys("123456789", '*', "987654321"), "121932631112635269"},
        // The product is read back from the display exactly.
        {keys("99999999", '*', "99999999") + QStringList{"-", "1", "="}, "9999999800000000"},
        {keys("9999999999", '*', "9999999999"), "9,999999998E19"},  // beyond 18 digits: scientific
        {keys("2", '/', "3"), "0,666666666666666667"},
        {keys("0,1", '+', "0,2"), "0,3"},
        {keys("1", '/', "8"), "0,125"},
        {keys("1", '/', "3000000"), "3,33333333333333333E-07"},
    };
    for (const Case& c : cases) {
        TCalculatorEngine calc;
        Press(calc, c.keys);
        EXPECT_EQ(calc.Display, c.display) << c.keys.join(' ').toStdString();
    }
}

TEST(CalculatorEngine, DivisionByZeroKeepsTheValue) {
    TCalculatorEngine calc;
    // The = is refused, so Press returns false. The display keeps 8, and the engine carries on: +
    // 2 = then gives 10.
    EXPECT_FALSE(Press(calc, {"8", "/", "0", "="}));
    EXPECT_EQ(calc.Display, "8");
    EXPECT_TRUE(Press(calc, {"+", "2", "="}));
    EXPECT_EQ(calc.Display, "10");
    EXPECT_EQ(TCalculatorEngine::DivideByZeroMessage(), QString::fromUtf8("Impossível dividir por zero!"));
}

TEST(CalculatorEngine, ADisplayThatIsNoNumberRaisesAndChangesNothing) {
    TCalculatorEngine calc;
    // Backspace over the only digit leaves an empty display. Each call that reads the display as a
    // number then refuses with EConvertError.
    Press(calc, {"5", "BK"});
    EXPECT_EQ(calc.Display, "");
    EXPECT_THROW(calc.Operator('+'), EConvertError);
    EXPECT_THROW(calc.Percent(), EConvertError);
    EXPECT_THROW(calc.PlusMinus(), EConvertError);
    Press(calc, {"7", "+", "1", "="});  // typing goes on as before
    EXPECT_EQ(calc.Display, "8");

    TCalculatorEngine negative;
    // After an operator, - starts a negative operand, as in 9 * - 2. The bare - is no number, so
    // the next operator throws, and 2 = then gives 3 + -2, which is 1.
    Press(negative, {"3", "+", "-"});
    EXPECT_EQ(negative.Display, "-");
    EXPECT_THROW(negative.Operator('*'), EConvertError);
    Press(negative, {"2", "="});
    EXPECT_EQ(negative.Display, "1");
}
