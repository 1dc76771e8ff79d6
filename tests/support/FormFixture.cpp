/*
 * Drives offscreen forms the way a user does and checks what follows, in the prompter and in the
 * database. FixtureDatabase picks a cached scripted copy; Connect opens it in the data module;
 * Observer, ExecElsewhere and Observed reach it through a separate attachment made on first use.
 * FixtureDatabase and ReleaseDatabase drop that attachment so the next use attaches afresh. Type,
 * Click and Choose find controls by objectName through Find, which throws through NotFound when
 * none matches. Each checks that the control is enabled and processes events afterwards, so the
 * form's reactions have run before the next step.
 */
#include "FormFixture.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>
#include <utility>

#include "FormatSettings.h"
#include "PxoSQL.h"

namespace {

// A check box or radio button laid across a whole row takes a click only on its box and caption:
// the box it is.
QPoint ClickPoint(const QAbstractButton& button) {
    // Check boxes and radio buttons are aimed at their indicator. Any other button is clicked at
    // its centre.
    const bool check = qobject_cast<const QCheckBox*>(&button);
    if (!check && !qobject_cast<const QRadioButton*>(&button)) return button.rect().center();
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()
        ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, &button)
        .center();
}

}  // namespace

void FormFixture::SetUp() {
    ASSERT_TRUE(FRoot.isValid());
    // The theme in use at construction is kept in FThemeBefore and put back in TearDown.
    ASSERT_TRUE(QDir(FDm.folderPerfis).exists());  // the data module made it: forms keep placements there
    FormatSettings() = TFormatSettings::Brazilian();
}

void FormFixture::TearDown() {
    // The host goes first, taking the form docked into it, before the observer attachment is
    // released.
    FHost.reset();
    FObserver.reset();
    ActiveThemeName() = FThemeBefore;
}

QString FormFixture::FixtureDatabase(const QString& fileName, const QStringList& scripts) {
    fbtest::OpenToTheServer(Root());  // the copy may be opened through the server
    // An observer still attached to the previous copy is dropped, so the next Observer call
    // attaches to the new file.
    FObserver.reset();
    FDatabasePath = QDir(Root()).filePath(fileName);
    fbtest::CopyScriptedDatabase(scripts, FDatabasePath);
    return FDatabasePath;
}

void FillCurrentFields(TfdmPxo& dm, bool throughServer) {
    dm.CurrentHost = throughServer ? "localhost" : "";
    dm.CurrentPort = testbed::ServerPort();
    dm.CurrentUserName = "SYSDBA";
    dm.CurrentPassword = fbtest::kServerPassword;
    dm.CurrentCharSet = "UTF8";
    dm.CurrentDialect = "3";
    dm.CurrentLibraryLocation = fbtest::kClientLibrary;
    dm.CurrentServerVersionInt = 3000000;
}

void FormFixture::Connect() {
    FDm.CurrentAlias = "MYDB";
    FillCurrentFields(FDm, FThroughServer);
    FDm.CurrentDatabase = FDatabasePath;
    // The alias is set before the fields are filled, as for a registration chosen in the main
    // window.
    FDm.ConectaDatabase(FDatabasePath);
}

fbtest::Attachment& FormFixture::Observer() {
    if (!FObserver) {
        // A logic_error rather than an ASSERT: gtest's ASSERT macros only work in functions
        // returning void, and this one returns a reference.
        if (FDatabasePath.isEmpty()) throw std::logic_error("the test made no fixture database to look at");
        FObserver = std::make_unique<fbtest::Attachment>(FThroughServer ? fbtest::ServerAttach(FDatabasePath)
                                                                        : fbtest::Attach(FDatabasePath));
    }
    return *FObserver;
}

void FormFixture::ExecElsewhere(const QStringList& statements) {
    fbtest::Attachment& o = Observer();
    for (const QString& sql : statements) fbtest::ExecSQL(*o.tr, sql);
    // An empty list never starts the transaction, so there is nothing to commit.
    if (o.tr->Active()) o.tr->Commit();
}

void FormFixture::ReleaseDatabase() {
    FObserver.reset();
    if (FDm.PxoDatabase.Connected()) FDm.PxoDatabase.Close();
}

QString FormFixture::Observed(const QString& sql) {
    fbtest::Attachment& o = Observer();
    TPxoSQL q;
    q.SetDatabase(o.db.get());
    q.SetTransaction(o.tr.get());
    q.SetSQL(sql);
    q.ExecQuery();
    // Eof straight after ExecQuery means the query returned no row.
    const QString value = q.Eof() ? QString("<none>") : q.Fields(0).IsNull() ? "<null>" : q.Fields(0).AsString();
    q.Close();
    // Ending the transaction lets the next Observed see whatever was committed in between.
    o.tr->Commit();
    return value;
}

QStringList FormFixture::Shown() {
    const QStringList texts = FPrompter.texts();
    FPrompter.messages.clear();
    return texts;
}

void FormFixture::ExpectShownOnce(Prompter::Kind kind, const QString& words) {
    // The messages are emptied before any check, so a failed expectation does not carry its
    // messages into the next one.
    const std::vector<Prompter::Message> messages = std::exchange(FPrompter.messages, {});
    QStringList texts;
    for (const Prompter::Message& m : messages) texts << m.text;
    // A fatal check, so messages[0] is read only when exactly one message was shown.
    ASSERT_EQ(messages.size(), 1u) << "expected one message holding \"" << words.toStdString()
                                   << "\", shown: " << texts.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].text.contains(words)) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].kind, kind) << messages[0].text.toStdString();
}

void FormFixture::Show(QWidget& form) {
    form.show();
    form.activateWindow();
    QApplication::processEvents();
}

void FormFixture::Dock(TfFormPadrao& form) {
    FHost = std::make_unique<QWidget>();
    FHost->resize(1000, 600);
    FHost->show();
    form.DockInto(*FHost);
}

void FormFixture::NotFound(const QObject& form, const QString& name, const char* className) {
    QString what = QString("%1 has no %2 named \"%3\"").arg(form.objectName(), className, name);
    if (const QObject* other = form.findChild<QObject*>(name))
        what += QString(" (the child of that name is a %1)").arg(other->metaObject()->className());
    throw std::logic_error(what.toStdString());
}

void FormFixture::Type(const QObject& form, const QString& name, const QString& text) {
    QWidget* field = Find(form, name);
    ASSERT_TRUE(field->isEnabled()) << name.toStdString();
    // Focus arrives with the reason a Tab gives. Processing events delivers the focus-in handlers
    // before any key is sent.
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto* code = qobject_cast<QsciScintilla*>(field)) {
        code->selectAll();
        code->replaceSelectedText(text);
        return;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    // An editable combo types into its line edit. A combo that is not editable has none, and the
    // next check stops the test.
    if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr) << name.toStdString() << " takes no typed text";
    edit->selectAll();
    // The old text is cleared by key events, so the form's edit handlers see the change as a
    // user's.
    QTest::keyClick(edit, Qt::Key_Delete);
    // A key of its own for ASCII; text beyond it comes as a key event carrying the character, as an
    // input method delivers it.
    for (const QChar c : text) {
        // An 'a' (0x61) goes as its own key click. A 'ç' (0xE7) goes as Key_unknown carrying the
        // text "ç".
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Tab goes to the field found, a combo rather than its line edit, so the focus leaves the
    // whole control.
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
}

void FormFixture::Click(const QObject& form, const QString& name) {
    // An action is sought before a button, so when both share the name the action is triggered.
    if (auto* action = form.findChild<QAction*>(name)) {
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    } else {
        auto* button = Find<QAbstractButton>(form, name);
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, ClickPoint(*button));
    }
    QApplication::processEvents();
}

void FormFixture::Choose(const QObject& form, const QString& name, const QString& item) {
    QWidget* control = Find(form, name);
    ASSERT_TRUE(control->isEnabled()) << name.toStdString();
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // The page is looked up by objectName under the tab widget. A child that is not itself a
        // page gives index -1.
        const int index = tabs->indexOf(Find(*tabs, item));
        ASSERT_GE(index, 0) << item.toStdString() << " is no page of " << name.toStdString();
        tabs->setCurrentIndex(index);
    } else {
        // Looked up again as a combo, so a control that is neither stops the test with what was
        // sought.
        auto* combo = Find<QComboBox>(form, name);
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << name.toStdString() << " lists no " << item.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone emits only currentIndexChanged. Handlers connected to activated
        // run only through this emit.
        emit combo->activated(index);  // a pick from the list, not a change made by the program
    }
    QApplication::processEvents();
}

QRect ComboArrow(QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Set as editable whatever the combo is, so the arrow rectangle matches the one an editable
    // combo shows.
    option.editable = true;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
}

void PickWithMouse(QComboBox& combo, const QString& item) {
    QTest::mouseClick(&combo, Qt::LeftButton, {}, ComboArrow(combo).center());
    QAbstractItemView* list = combo.view();
    ASSERT_TRUE(list->isVisible()) << "the list of " << combo.objectName().toStdString() << " did not open";
    // An item not in the list gives findText -1 and an invalid index, which the next check
    // reports.
    const QModelIndex index = list->model()->index(combo.findText(item), 0);
    ASSERT_TRUE(index.isValid()) << item.toStdString();
    list->scrollTo(index);
    // A release that soon after the opening click would be taken for the end of that click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = list->visualRect(index).center();
    // The pointer moves over the item before clicking, as a real mouse does, so the list marks the
    // item under it.
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // A list still open means the click did not choose the item.
    ASSERT_FALSE(list->isVisible());
}
