/*
 * Tests TbsEditButton, a line edit with a button inside its right edge. The control type and
 * DialogOption decide what the button and keys open: a calendar picker, a calculator, or open and
 * save dialogs answered by the scripted prompter. The fixture fixes today at 2025-01-20, uses
 * Brazilian formats, and gives the box the focus with another edit after it. OnBtnClick records
 * the box's text at each call, so each test checks what result reached the box and when the
 * callback ran.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "Clock.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "bsCalculator.h"
#include "bsCalendar.h"
#include "bsEditButton.h"

namespace {

class EditButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings() = TFormatSettings::Brazilian();
        auto* layout = new QVBoxLayout(&window);
        box = new TbsEditButton;
        edDepois = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(edDepois);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        box->setFocus();
        // The callback runs after the result is written, so it sees the new text. It runs even
        // when the picker or dialog is cancelled.
        box->OnBtnClick = [this](QObject* sender) {
            EXPECT_EQ(sender, box);
            clicks << box->text();
        };
    }
    // The picker calendar lives as a child of the box only while it is open.
    TbsCalendar* Picker() const { return box->findChild<TbsCalendar*>(); }

    ScopedClock clock{QDateTime(QDate(2025, 1, 20), QTime(9, 0))};
    ScriptedPrompter prompter;
    ScopedPrompter installed{prompter};
    QWidget window;
    TbsEditButton* box;
    QLineEdit* edDepois;
    QStringList clicks;  // the box's text at each OnBtnClick
};

}  // namespace

TEST_F(EditButtonTest, ButtonSitsInsideTheRightEdgeWithItsGlyph) {
    const QRect button = box->Button()->geometry();
    // The button is 15 pixels wide and lies within the box's last 20 pixels.
    EXPECT_EQ(button.width(), 15);
    EXPECT_LE(button.right(), box->width() - 1);
    EXPECT_GT(button.left(), box->width() - 20);
    // The text margin keeps typed text from running under the button.
    EXPECT_GE(box->textMargins().right(), 15);  // the text stops before the button
    EXPECT_GE(box->minimumHeight(), box->fontMetrics().height() + 2);
    for (const TControlTypes type : {ctCalendar, ctCalculator, ctDown, ctLookup}) {
        box->SetControlType(type);
        EXPECT_FALSE(box->Button()->icon().isNull()) << type;
    }
    box->resize(200, box->height());
    // After resizing to 200, the right edge is at 197, two pixels inside the box's last pixel,
    // 199.
    EXPECT_EQ(box->Button()->geometry().right(), 200 - 3);
}

TEST_F(EditButtonTest, CalendarPicksIntoTheBox) {
    box->SetControlType(ctCalendar);
    // Read as day/month/year, this is 10 March 2024, and the Down key opens the picker on it.
    box->setText("10/03/2024");
    QTest::keyClick(box, Qt::Key_Down);
    TbsCalendar* calendar = Picker();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->InDialogMode());
    EXPECT_EQ(calendar->Date(), QDate(2024, 3, 10));
    EXPECT_EQ(calendar->PickerForm()->pos(), box->mapToGlobal(QPoint(0, box->height())));
    const int offset = FirstDayOffset(2024, 3);
    // The cell of 22 March. The click picks it, writes it back in the same format, calls
    // OnBtnClick once, and returns the focus to the box.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->Geometry().DayRect(22, offset).center());
    EXPECT_EQ(box->text(), "22/03/2024");
    EXPECT_EQ(clicks, QStringList{"22/03/2024"});
    EXPECT_EQ(QApplication::focusWidget(), box);
    // The picker's deletion is deferred, so posted deletes must run before Picker() finds nothing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Picker(), nullptr);

    // A blank box opens on today; cancelled, it shows that date.
    box->setText("");
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    ASSERT_NE(Picker(), nullptr);
    QTest::keyClick(Picker(), Qt::Key_Right);
    QTest::keyClick(Picker(), Qt::Key_Escape);
    // The cancelled picker leaves today's date, 20/01/2025, in the box, and the callback still
    // ran.
    EXPECT_EQ(box->text(), "20/01/2025");
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(EditButtonTest, CalendarKeysWriteDatesAroundToday) {
    box->SetControlType(ctCalendar);
    // Starting from text that is no date, each key writes a date around today: start and end of
    // the year, end and start of the month, and today itself.
    const std::pair<Qt::Key, QString> cases[] = {
        {Qt::Key_PageUp, "01/01/2025"}, {Qt::Key_PageDown, "31/12/2025"}, {Qt::Key_End, "31/01/2025"},
        {Qt::Key_Home, "01/01/2025"},   {Qt::Key_Up, "20/01/2025"},
    };
    for (const auto& [key, text] : cases) {
        box->setText("x");
        QTest::keyClick(box, key);
        EXPECT_EQ(box->text(), text) << key;
    }
    // Other kinds leave those keys to the box.
    box->SetControlType(ctDown);
    // For ctDown, Home only moves the cursor to 0.
    box->setText("abc");
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST_F(EditButtonTest, CalculatorResultGoesIntoTheBox) {
    box->SetControlType(ctCalculator);
    box->setText("7");
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    auto* form = box->findChild<TFbsCalculator*>();
    ASSERT_NE(form, nullptr);
    // The calculator opens with the box's "7" as its entry. 6 × 7 = 42, and Select writes that
    // result into the box.
    EXPECT_EQ(form->eEntry, "7");
    for (QPushButton* button : {form->btn6, form->btnMultiply, form->btn7, form->btnEquals, form->btnSelect})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(box->text(), "42");
    EXPECT_EQ(clicks, QStringList{"42"});
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(EditButtonTest, FileDialogsThroughThePrompter) {
    box->DialogOption = doOpenDialog;
    // Each dialog takes the next answer. With none left, the dialog counts as cancelled.
    prompter.pickerAnswers = {"/tmp/dados.csv"};
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), "/tmp/dados.csv");
    QTest::mouseClick(box->Button(), Qt::LeftButton);  // cancelled: the text stays
    EXPECT_EQ(box->text(), "/tmp/dados.csv");

    box->SetControlType(ctLookup);
    box->DialogOption = doSaveDialog;
    prompter.pickerAnswers = {"/tmp/saida.xlsx"};
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    EXPECT_EQ(box->text(), "/tmp/saida.xlsx");

    box->DialogOption = doNone;
    // With doNone, no dialog opens, so three pickers were recorded for four actions, yet
    // OnBtnClick ran four times.
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    ASSERT_EQ(prompter.pickers.size(), 3u);
    EXPECT_EQ(prompter.pickers[0].kind, ScriptedPrompter::Picker::Open);
    EXPECT_EQ(prompter.pickers[2].kind, ScriptedPrompter::Picker::Save);
    EXPECT_EQ(prompter.pickers[2].path, "/tmp/dados.csv");  // offered the box's text
    EXPECT_EQ(clicks, (QStringList{"/tmp/dados.csv", "/tmp/dados.csv", "/tmp/saida.xlsx", "/tmp/saida.xlsx"}));
}

TEST_F(EditButtonTest, TextWrittenFromOutsideIsFormattedAsOnLeaving) {
    box->EditType = etFloat;
    box->EditPrecision = 2;
    edDepois->setFocus();
    // With the focus elsewhere, text set from code is formatted as on leaving the box: a thousands
    // dot and two decimals. ValueFloatStr gives the same value with a decimal point.
    box->setText("1234,5");
    EXPECT_EQ(box->text(), "1.234,50");
    EXPECT_EQ(box->ValueFloatStr(), "1234.50");
    box->setText("-");  // no number: kept for the box's own check, and no message now
    EXPECT_EQ(box->text(), "-");
    EXPECT_TRUE(prompter.messages.empty());
}
