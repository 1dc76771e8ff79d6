/*
 * Drives TbsEdit and TbsComboBox with real key clicks and focus changes in a shown window, then
 * checks the text, value readings, colours, events and messages that result. Each test builds an
 * EntryForm, sets properties such as EditType on its box, types with QTest and leaves by Tab or
 * Return. Leaving is where values are completed, reformatted or refused. Messages go to a scripted
 * prompter installed for the form's lifetime, and Messages() drains them so each check sees only
 * what came since the last call. Several tests first set the global format settings to Brazilian,
 * which fixes the separators the expected texts use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "Clock.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "bsComboBox.h"
#include "bsEdit.h"

namespace {

// A window holding a plain box, the box under test and another plain box, in that tab order;
// messages go to a scripted prompter.
template <typename Box>
class EntryForm {
public:
    // FPrompter is declared before FInstalled, so it is built first and can be handed over. The
    // widgets made here get FWindow as their parent through the layout, so FWindow owns them.
    EntryForm() : FInstalled(FPrompter) {
        auto* layout = new QVBoxLayout(&FWindow);
        edAntes = new QLineEdit;
        box = new Box;
        edDepois = new QLineEdit;
        layout->addWidget(edAntes);
        layout->addWidget(box);
        layout->addWidget(edDepois);
        // The window is shown, activated and the event queue flushed before any focus is set, so
        // later focus changes and key clicks reach the widgets.
        FWindow.show();
        FWindow.activateWindow();
        QApplication::processEvents();
        edAntes->setFocus();
    }

    // Enters the box from the one before it, as Tab does.
    void Enter() {
        edAntes->setFocus();
        // Entering by Tab from the box before makes the box run the same focus-in handling a user
        // would trigger.
        QTest::keyClick(edAntes, Qt::Key_Tab);
        // A failed ASSERT here returns only from Enter, not from the calling test.
        ASSERT_EQ(QApplication::focusWidget(), box);
    }
    void Leave() {
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();  // a refused value takes the focus back
    }
    // Enters, types and leaves; the text the box shows afterwards.
    QString TypeAndLeave(const QString& keys) {
        // The box is emptied first so each case starts from no text.
        box->setText("");
        Enter();
        QTest::keyClicks(box, keys);
        Leave();
        return box->text();
    }
    void Activate() {
        FWindow.activateWindow();
        QApplication::processEvents();
    }
    QStringList Messages() {
        QStringList texts = FPrompter.texts();
        // The list is cleared after copying, so the next call reports only newer messages.
        FPrompter.messages.clear();
        return texts;
    }

    QLineEdit* edAntes;
    Box* box;
    QLineEdit* edDepois;

private:
    ScriptedPrompter FPrompter;
    ScopedPrompter FInstalled;
    QWidget FWindow;
};

// Builds the message expected when a date is refused, quoting the text the box shows after
// completion.
QString NotADate(const QString& text) {
    return "\"" + text + QString::fromUtf8("\" não é uma data válida!");
}

}  // namespace

TEST(bsEdit, DatesAreCompletedAndCheckedOnLeaving) {
    FormatSettings() = TFormatSettings::Brazilian();
    // The fixed clock supplies the month and year a short entry leaves out: 5 becomes 05/12/2024
    // because the clock reads December 2024.
    ScopedClock december(QDateTime(QDate(2024, 12, 9), QTime(14, 0)));
    EntryForm<TbsEdit> form;
    form.box->EditType = etDate;
    // Traced: 0503 takes the year from the clock, 050324 reads 24 as 2024, 05032 gives 2022 from a
    // single year digit, and an empty text is accepted and stays empty.
    const std::pair<QString, QString> cases[] = {
        {"5", "05/12/2024"}, {"0503", "05/03/2024"}, {"050324", "05/03/2024"}, {"05032", "05/03/2022"}, {"", ""},
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(form.TypeAndLeave(typed), shown) << typed.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form.edDepois) << typed.toStdString();
    }
    EXPECT_EQ(form.box->ValueDate(), TDateTime(QDate(2022, 3, 5)));  // the last date that passed
    EXPECT_EQ(form.box->ValueInteger(), 44625);                      // days since 30/12/1899
    EXPECT_TRUE(form.Messages().isEmpty());

    // Separators are not typed: 5/3/24 arrives as 5324.
    EXPECT_EQ(form.TypeAndLeave("5/3/24"), "53/24/2024");
    EXPECT_EQ(form.Messages(), QStringList{NotADate("53/24/2024")});
    EXPECT_EQ(QApplication::focusWidget(), form.box);  // the focus stays until it is corrected
    // A refused text also resets the readings: ValueDate and ValueInteger fall back to zero.
    EXPECT_EQ(form.box->ValueDate(), TDateTime());
    EXPECT_EQ(form.box->ValueInteger(), 0);

    // With ForcesDateTime an empty text is refused too, unlike the empty case above. Leave is
    // called without Enter because the refusal kept the focus in the box.
    form.box->ForcesDateTime = true;
    form.box->setText("");
    form.Leave();
    EXPECT_EQ(form.Messages(), QStringList{NotADate("")});
    EXPECT_EQ(QApplication::focusWidget(), form.box);
}

TEST(bsEdit, TimesAreCompletedAndCheckedOnLeaving) {
    EntryForm<TbsEdit> form;
    form.box->EditType = etTime;
    // A lone hour gets :00 minutes. Read back, 09:30 is 9.5 hours out of 24, a fraction of a day.
    EXPECT_EQ(form.TypeAndLeave("9"), "09:00");
    EXPECT_EQ(form.TypeAndLeave("09:30"), "09:30");
    EXPECT_DOUBLE_EQ(form.box->ValueFloat(), 9.5 / 24);
    EXPECT_TRUE(form.Messages().isEmpty());
    // 930 is completed as hour 93, which is refused.
    EXPECT_EQ(form.TypeAndLeave("930"), "93:00");
    EXPECT_EQ(form.Messages(), QStringList{QString::fromUtf8("\"93:00\" não é uma hora válida!")});
    EXPECT_EQ(form.box->ValueTime(), TDateTime());

    // TimeFull adds seconds. The box is then held to 8 characters, the length of 09:30:15, so the
    // seventh typed digit does not reach the text.
    form.box->TimeFull = true;
    EXPECT_EQ(form.TypeAndLeave("0930151"), "09:30:15");
    EXPECT_EQ(form.box->maxLength(), 8);
}

TEST(bsEdit, IntegersFilterKeysAndTakeAMinusAtTheEnd) {
    EntryForm<TbsEdit> form;
    form.box->EditType = etInteger;
    int changes = 0;
    // The filtered keys a, comma and $ change nothing, so only 1, 2 and - count, giving 3 changes.
    form.box->OnChange = [&](QObject*) { ++changes; };
    form.Enter();
    QTest::keyClicks(form.box, "a,$12-");
    EXPECT_EQ(form.box->text(), "12-");  // a half-typed number raises nothing
    EXPECT_EQ(form.box->ValueInteger(), 0);
    EXPECT_EQ(changes, 3);
    // Backspace removes the trailing minus, leaving a text that reads as 12.
    QTest::keyClick(form.box, Qt::Key_Backspace);
    EXPECT_EQ(form.box->text(), "12");
    EXPECT_EQ(form.box->ValueInteger(), 12);
    // A minus typed at the end moves to the front on leaving, so 12- becomes -12.
    QTest::keyClick(form.box, '-');
    form.Leave();
    EXPECT_EQ(form.box->text(), "-12");
    EXPECT_EQ(form.box->ValueInteger(), -12);

    // Leaving also normalises the number: the leading zero of 05 goes, and the minus in 1-2 moves
    // to the front.
    EXPECT_EQ(form.TypeAndLeave("05"), "5");
    EXPECT_EQ(form.TypeAndLeave("1-2"), "-12");
    EXPECT_TRUE(form.Messages().isEmpty());

    // A number that is still no number when the box is left is reported then.
    EXPECT_EQ(form.TypeAndLeave("-"), "-");
    EXPECT_EQ(form.Messages(), QStringList{QString::fromUtf8("'-' não é um valor inteiro válido")});
    // A refused number keeps the focus in the box, as refused dates and times do.
    EXPECT_EQ(QApplication::focusWidget(), form.box);
}

TEST(bsEdit, DecimalsShowThousandsOnLeaving) {
    FormatSettings() = TFormatSettings::Brazilian();
    EntryForm<TbsEdit> form;
    form.box->EditType = etFloat;
    // Precision 2 pads 1234,5 to two decimals and the Brazilian settings add a dot per thousand.
    // ValueFloatStr gives the same number with a point and no thousands; ValueDecimal gives it
    // with a comma.
    form.box->EditPrecision = 2;
    EXPECT_EQ(form.TypeAndLeave("1234,5"), "1.234,50");
    EXPECT_EQ(form.box->ValueFloatStr(), "1234.50");
    EXPECT_EQ(form.box->ValueDecimal(), "1234,50");
    EXPECT_DOUBLE_EQ(form.box->ValueFloat(), 1234.5);
    EXPECT_EQ(form.box->maxLength(), 24);

    EXPECT_EQ(form.TypeAndLeave("0,5-"), "-0,50");
    EXPECT_EQ(form.box->ValueFloatStr(), "-0.50");

    // With UseTextAsDecimal off, the text stays as typed, without thousands or padding.
    form.box->UseTextAsDecimal = false;
    EXPECT_EQ(form.TypeAndLeave("-1234,5"), "-1234,5");
    EXPECT_TRUE(form.Messages().isEmpty());

    form.Enter();
    // Text assigned by setText is checked only on leaving, not when assigned.
    form.box->setText("1E");
    EXPECT_TRUE(form.Messages().isEmpty());
    form.Leave();
    EXPECT_EQ(form.Messages(), QStringList{QString::fromUtf8("'1E' não é um valor de ponto flutuante válido")});
    EXPECT_DOUBLE_EQ(form.box->ValueFloat(), 0);
}

TEST(bsEdit, FocusColoursEscapeAndEnterAsTab) {
    EntryForm<TbsEdit> form;
    TbsEdit& box = *form.box;
    box.ColorOnExit = clYellow;
    QStringList events;
    // On entering, TextAtEnter holds the text found there. By the time OnExit runs, it holds the
    // text being left.
    box.OnEnter = [&](QObject*) { events << "enter:" + box.TextAtEnter; };
    box.OnExit = [&](QObject*) { events << "exit:" + box.TextAtEnter; };
    box.setText("abc");
    form.Enter();
    EXPECT_EQ(box.Color(), clInfoBk);
    EXPECT_EQ(box.palette().color(QPalette::Base), ColorToQColor(clInfoBk));
    QTest::keyClick(&box, Qt::Key_End);  // Tab selected the whole text
    QTest::keyClicks(&box, "def");
    EXPECT_EQ(box.text(), "abcdef");
    // Escape restores abc, the text the box had on entering.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.text(), "abc");
    QTest::keyClicks(&box, "x");
    // With EnterAsTab left unset, Return moves the focus on as Tab would.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edDepois);
    EXPECT_EQ(box.Color(), clYellow);
    EXPECT_EQ(box.palette().color(QPalette::Base), ColorToQColor(clYellow));
    EXPECT_EQ(events, (QStringList{"enter:abc", "exit:abcx"}));

    // Without EnterAsTab, Enter stays in the box.
    box.EnterAsTab = false;
    form.Enter();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &box);

    // A refused value keeps the colour of a box being left until it is entered again, and no
    // OnExit is raised.
    events.clear();
    // The time 99 completes to 99:00 and is refused. The box takes the focus back, which raises
    // OnEnter and leaves the colour at clInfoBk.
    box.EditType = etTime;
    box.setText("99");
    form.Leave();
    EXPECT_EQ(events, QStringList{"enter:99:00"});  // entered again by the refusal
    EXPECT_EQ(box.Color(), clInfoBk);
    EXPECT_EQ(form.Messages().size(), 1);
}

TEST(bsEdit, AnotherWindowTakingTheFocusDoesNotLeaveTheBox) {
    EntryForm<TbsEdit> form;
    form.box->EditType = etDate;
    int enters = 0;
    form.box->OnEnter = [&](QObject*) { ++enters; };
    form.Enter();
    QTest::keyClicks(form.box, "99");  // refused if the box were left
    QWidget other;
    other.show();
    // Another window taking the focus must not count as leaving the box: there is no check, no
    // message and no colour change.
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    EXPECT_TRUE(form.Messages().isEmpty());
    EXPECT_EQ(form.box->Color(), clInfoBk);
    // Coming back returns the focus to the box without a second OnEnter, and the unchecked 99 is
    // still there.
    form.Activate();
    EXPECT_EQ(QApplication::focusWidget(), form.box);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(form.box->text(), "99");
}

TEST(bsEdit, UpperCaseForTypedAndAssignedText) {
    EntryForm<TbsEdit> form;
    form.box->SetCharCase(ecUpperCase);
    form.Enter();
    // Each character is sent as the text of a key event with no key code, so the accented letters
    // arrive as typed text.
    for (const QChar c : QString::fromUtf8("ação"))
        QTest::sendKeyEvent(QTest::Click, form.box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(form.box->text(), QString::fromUtf8("AÇÃO"));
    // Assigned text goes through the upper-case conversion as well.
    form.box->setText("abc");
    EXPECT_EQ(form.box->text(), "ABC");
    form.box->setCursorPosition(1);
    QTest::keyClicks(form.box, "x");
    EXPECT_EQ(form.box->text(), "AXBC");
    EXPECT_EQ(form.box->cursorPosition(), 2);  // typing in the middle stays there
}

TEST(bsEdit, ValuesWriteTheirTexts) {
    FormatSettings() = TFormatSettings::Brazilian();
    // This box sits in no form, so the setters write text directly with no focus involved.
    TbsEdit box;
    box.SetValueInteger(42);
    EXPECT_EQ(box.text(), "42");
    // The float is written with the Brazilian comma, as 2,5.
    box.SetValueFloat(2.5);
    EXPECT_EQ(box.text(), "2,5");
    box.SetValueDate(TDateTime(QDate(2025, 1, 31)));
    EXPECT_EQ(box.text(), "31/01/2025");
    box.SetValueDate(TDateTime());  // 0 writes nothing
    EXPECT_EQ(box.text(), "31/01/2025");
    box.SetValueTime(TDateTime::FromTime(QTime(8, 5, 3)));
    EXPECT_EQ(box.text(), "08:05:03");

    // With etDate, GetValueInteger reads the date as a day count: 31/01/2025 gives 45688, while
    // the impossible 31/02/2025 gives 0.
    box.EditType = etDate;
    box.setText("31/01/2025");
    EXPECT_EQ(box.GetValueInteger(), 45688);
    box.setText("31/02/2025");
    EXPECT_EQ(box.GetValueInteger(), 0);
    // A time reads as a fraction of a day, 18:00 being 18/24 = 0.75, and has no integer reading.
    box.EditType = etTime;
    box.setText("18:00");
    EXPECT_DOUBLE_EQ(box.GetValueFloat(), 0.75);
    EXPECT_EQ(box.GetValueInteger(), 0);
}

TEST(bsComboBox, FocusColoursEscapeEnterAndUpperCase) {
    EntryForm<TbsComboBox> form;
    TbsComboBox& box = *form.box;
    box.addItems({"um", "dois"});
    box.ColorOnExit = clYellow;
    int exits = 0;
    box.OnExit = [&](QObject*) { ++exits; };
    box.setCurrentText("tres");
    form.Enter();
    EXPECT_EQ(box.Color(), clInfoBk);
    EXPECT_EQ(box.lineEdit()->palette().color(QPalette::Base), ColorToQColor(clInfoBk));
    EXPECT_EQ(box.TextAtEnter, "tres");
    QTest::keyClicks(&box, "xx");
    // Escape restores tres, the text on entering, discarding the typed xx.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.currentText(), "tres");
    QTest::keyClicks(&box, "!");
    // Return moves to the next widget. OnExit runs once, and TextAtEnter then holds tres!, the
    // text left.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edDepois);
    EXPECT_EQ(box.count(), 2);  // Enter added no item
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(box.Color(), clYellow);
    EXPECT_EQ(box.TextAtEnter, "tres!");

    // Switching to upper case converts the text already shown and every later assignment.
    box.SetCharCase(ecUpperCase);
    EXPECT_EQ(box.currentText(), "TRES!");
    box.setCurrentText("quatro");
    EXPECT_EQ(box.currentText(), "QUATRO");
}

TEST(bsComboBox, NumberReadings) {
    FormatSettings() = TFormatSettings::Brazilian();
    TbsComboBox box;
    box.EditPrecision = 2;
    // With precision 2 and Brazilian separators, 1.234,5 reads as 1234,50 as a decimal, 1234.50 as
    // a float string and 12345 as an integer.
    box.setCurrentText("1.234,5");
    EXPECT_EQ(box.GetValueDecimal(), "1234,50");
    EXPECT_EQ(box.GetValueFloatStr(), "1234.50");
    EXPECT_EQ(box.GetValueInteger(), 12345);
    // With more than one comma GetValueDecimal throws EConvertError, while GetValueFloatStr still
    // yields 1.23.
    box.setCurrentText("1,2,3");
    EXPECT_THROW(box.GetValueDecimal(), EConvertError);  // every comma is kept
    EXPECT_EQ(box.GetValueFloatStr(), "1.23");
}
