#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "HelpHotKey.h"
#include "Prompter.h"

namespace {

// A field that records the keys that reach it.
class TKeyLog final : public QLineEdit {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        keys << event->key();
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

// While a help key lives, F1 without modifiers shows help wherever it is pressed and reaches no
// control; other keys, and F1 with a modifier, pass. Once it is gone F1 reaches the control again.
TEST(HelpHotKey, TakesF1WhileItLives) {
    TKeyLog field;
    field.show();
    int shown = 0;
    {
        EXPECT_FALSE(THelpHotKey::Registered());
        const THelpHotKey help([&] { ++shown; });
        EXPECT_TRUE(THelpHotKey::Registered());
        QTest::keyClick(&field, Qt::Key_F1);
        QTest::keyClick(&field, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(&field, Qt::Key_A);
        EXPECT_EQ(shown, 1);
        field.keys.removeAll(Qt::Key_Shift);  // the modifier's own press
        EXPECT_EQ(field.keys, QList<int>({Qt::Key_F1, Qt::Key_A}));
    }
    EXPECT_FALSE(THelpHotKey::Registered());
    QTest::keyClick(&field, Qt::Key_F1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(field.keys.last(), Qt::Key_F1);
}

// A help that cannot be shown is reported, and nothing escapes the event loop.
TEST(HelpHotKey, AFailingHelpIsReported) {
    ScriptedPrompter prompter;
    const ScopedPrompter installed(prompter);
    QLineEdit field;
    field.show();
    const THelpHotKey help([] { throw std::runtime_error("sem visualizador"); });
    QTest::keyClick(&field, Qt::Key_F1);
    EXPECT_EQ(prompter.texts(), QStringList{"sem visualizador"});
}
