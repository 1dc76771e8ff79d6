/*
 * Tests the calculator popup opened from a window holding two line edits. The first edit holds
 * "100", has the focus and is the calculator's CustomParent. The second edit is where the focus
 * lands after a pick. The fixture installs a scripted prompter, so messages are recorded instead
 * of shown, and Brazilian formats, so decimals use a comma. Each test drives the form by clicking
 * named buttons or pressing keys, then reads the display, the Closed signal and CalcDisplay.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "FormatSettings.h"
#include "Prompter.h"
#include "bsCalculator.h"

namespace {

class CalculatorForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The Brazilian settings are why typed "1.5" shows as "1,5" and why the empty-display
        // message is in Portuguese.
        FormatSettings() = TFormatSettings::Brazilian();
        auto* layout = new QVBoxLayout(&window);
        edValor = new QLineEdit("100");
        edDepois = new QLineEdit;
        layout->addWidget(edValor);
        layout->addWidget(edDepois);
        window.show();
        window.activateWindow();
        // Lets the show and activation take effect before the first box gets the focus.
        QApplication::processEvents();
        edValor->setFocus();
        // Show places the form under this box, and "Cancela" brings back this box's text "100".
        calculator.CustomParent = edValor;
    }
    // Clicks the form's buttons by their names.
    void Click(const QStringList& names) {
        for (const QString& name : names) {
            // Buttons are found by object name. Form() is null once the calculator closes, so
            // Click only works while it is open.
            auto* button = calculator.Form()->findChild<QPushButton*>(name);
            // An ASSERT inside this void helper leaves only Click, not the test. The missing name
            // is printed.
            ASSERT_NE(button, nullptr) << name.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QString Display() const { return calculator.Form()->eDisplay->text(); }

    ScriptedPrompter prompter;
    // Members are built in order, so the prompter exists before this scope installs it, and it is
    // removed before the prompter dies.
    ScopedPrompter installed{prompter};
    QWidget window;
    QLineEdit* edValor;
    QLineEdit* edDepois;
    // Declared last, it is destroyed first, while the window holding its CustomParent still
    // exists.
    TbsCalculator calculator;
};

}  // namespace

TEST_F(CalculatorForm, OpensUnderTheBoxAndHandsBackTheDisplay) {
    QSignalSpy closed(&calculator, &TbsCalculator::Closed);
    calculator.Show();
    TFbsCalculator* form = calculator.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(183, 188));
    EXPECT_EQ(form->pos(), edValor->mapToGlobal(QPoint(0, edValor->height())));
    EXPECT_EQ(Display(), "0");  // an operator pressed first has a number to work on
    // Traces 12 + 3 = 15.
    Click({"btn1", "btn2", "btnPlus", "btn3", "btnEquals"});
    EXPECT_EQ(Display(), "15");
    Click({"btnSelect"});
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    EXPECT_EQ(calculator.CalcDisplay, "15");
    EXPECT_EQ(calculator.Form(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), edDepois);  // the focus moved on from the box

    calculator.Position = ccTop;
    calculator.Show();
    // With ccTop, the top-left corner sits 188 pixels, the form's height, above the box, so the
    // form's bottom meets the box's top.
    EXPECT_EQ(calculator.Form()->pos(), edValor->mapToGlobal(QPoint(0, -188)));
    Click({"btn5", "btnESC"});  // "Cancela": the box's own text comes back
    ASSERT_EQ(closed.size(), 2);
    EXPECT_TRUE(closed.at(1).at(0).toBool());
    EXPECT_EQ(calculator.CalcDisplay, "100");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(CalculatorForm, MessagesForDivisionByZeroAndDisplaysThatAreNoNumber) {
    calculator.Show();
    // 8 / 0 raises the first message and leaves 8 on the display.
    Click({"btn8", "btnDivide", "btn0", "btnEquals"});
    EXPECT_EQ(Display(), "8");
    // Two backspaces empty the display, and the operator on that empty text raises the second
    // message.
    Click({"btn5", "btnBK", "btnBK", "btnPlus"});
    EXPECT_EQ(Display(), "");
    EXPECT_EQ(prompter.texts(), (QStringList{QString::fromUtf8("Impossível dividir por zero!"),
                                             QString::fromUtf8("'' não é um valor de ponto flutuante válido")}));
    EXPECT_TRUE(calculator.Form()->isVisible());  // the calculator stays open
    // 10% of 200 is 20, so the percent key shows 20 rather than 210.
    Click({"btn2", "btn0", "btn0", "btnPlus", "btn1", "btn0", "btnPercent"});
    EXPECT_EQ(Display(), "20");
    // PlusMinus on a cleared display stays "0".
    Click({"btnClear", "btnPlusMinus"});
    EXPECT_EQ(Display(), "0");
}

TEST_F(CalculatorForm, KeysPressTheirButtons) {
    calculator.Show();
    TFbsCalculator* form = calculator.Form();
    QTest::keyClicks(form, "7*6");
    // Return acts as equals: 7 * 6 = 42.
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_EQ(Display(), "42");
    QTest::keyClicks(form, "1.5");
    EXPECT_EQ(Display(), "1,5");
    QTest::keyClick(form, Qt::Key_Backspace);  // CE
    EXPECT_EQ(Display(), "0");
    QSignalSpy closed(&calculator, &TbsCalculator::Closed);
    // The 9 typed before Escape is dropped, and CalcDisplay goes back to the box's "100".
    QTest::keyClicks(form, "9");
    QTest::keyClick(form, Qt::Key_Escape);  // "Cancela"
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(calculator.CalcDisplay, "100");
}
