#include "WaysOut.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QWindow>

#include "ControlKind.h"
#include "Field.h"
#include "ModalRunner.h"
#include "Prompter.h"
#include "WindowSweep.h"
#include "uFormPadrao.h"

namespace {

// What is typed into every box: a digit first, for the boxes that take numbers only.
const QString kTyped = QStringLiteral("7 Digitado");

// Answers every question as a user keeping the work does (Cancel where the box offers it, else No),
// or as one giving it up (Yes; No where Cancel is offered too: the work is not committed), and
// records what was asked and what was only told. Pickers are cancelled, nothing is printed.
class TWaysOutPrompter final : public Prompter {
public:
    bool keep = true;
    QStringList asked;
    QStringList told;

    using Prompter::ask;
    Button ask(const Message& message) override {
        if (qPopulationCount(message.buttons.toInt()) < 2) {
            told << message.text;
            return message.buttons.testFlag(Ok) ? Ok : static_cast<Button>(message.buttons.toInt());
        }
        asked << message.text;
        const bool cancel = message.buttons.testFlag(Cancel);
        if (keep) return cancel ? Cancel : No;
        return cancel ? No : Yes;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    bool print(const QString&, const QTextDocument&) override { return false; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    void Clear() {
        asked.clear();
        told.clear();
    }
};

// The form a control belongs to: its nearest form of the program, or the main window.
QWidget* OwnerOf(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TfFormPadrao*>(w) || qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}

bool IsCheckBox(const QWidget& w) {
    return qobject_cast<const QCheckBox*>(&w) != nullptr;
}

// A box the user types text into, as the box itself lets him.
bool IsTextBox(const QWidget& w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        // The line of a list or number box is that box's.
        if (qobject_cast<const QComboBox*>(w.parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w.parentWidget()))
            return false;
        return !edit->isReadOnly();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(&w)) return combo->isEditable();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(&w)) return !spin->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(&w)) return !memo->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(&w)) return !rich->isReadOnly();
    if (auto* code = qobject_cast<const QsciScintilla*>(&w)) return !code->isReadOnly();
    return false;
}

QString ValueOf(const QWidget& w) {
    if (auto* box = qobject_cast<const QCheckBox*>(&w)) return box->isChecked() ? "ticked" : "not ticked";
    if (auto* edit = qobject_cast<const QLineEdit*>(&w)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(&w)) return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(&w)) return spin->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(&w)) return memo->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(&w)) return rich->toPlainText();
    if (auto* code = qobject_cast<const QsciScintilla*>(&w)) return code->text();
    return {};
}

QString NameOf(const QWidget& w) {
    return (w.objectName().isEmpty() ? QString("<sem nome>") : w.objectName()) + " (" + w.metaObject()->className() +
           ")";
}

// The form's own controls a user types in or ticks, enabled, in the order of the form.
QList<QWidget*> Candidates(QWidget& form) {
    QList<QWidget*> found;
    for (QWidget* w : form.findChildren<QWidget*>())
        if (OwnerOf(w) == &form && w->isEnabled() && !w->isHidden() && (IsTextBox(*w) || IsCheckBox(*w))) found << w;
    return found;
}

// Every page of every tab of the form shown once, as a user looks through them, so the pages built
// when first shown are there.
void VisitEveryPage(QWidget& form) {
    QSet<QTabWidget*> visited;
    for (bool found = true; found;) {
        found = false;
        for (QTabWidget* tabs : form.findChildren<QTabWidget*>()) {
            if (visited.contains(tabs) || OwnerOf(tabs) != &form || !tabs->isVisible()) continue;
            visited.insert(tabs);
            found = true;
            const int current = tabs->currentIndex();
            for (int index = 0; index < tabs->count(); ++index)
                if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) tabs->setCurrentIndex(index);
            tabs->setCurrentIndex(current);
            QApplication::processEvents();
        }
    }
}

// Each tab page holding the control is brought to the front as a user brings it, with a click on its
// tab; false when a tab on the way is out of reach.
bool BringForward(QWidget& control) {
    QList<std::pair<QTabWidget*, QWidget*>> pages;
    for (QWidget* w = &control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.prepend({tabs, w});
    for (const auto& [tabs, page] : pages) {
        if (tabs->currentWidget() == page) continue;
        const int index = tabs->indexOf(page);
        if (!tabs->isTabVisible(index) || !tabs->isTabEnabled(index) || !tabs->isVisible()) return false;
        QTabBar* bar = tabs->tabBar();
        const QRect rect = bar->tabRect(index);
        if (bar->rect().contains(rect.center()))
            QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
        else
            tabs->setCurrentIndex(index);  // scrolled out of the bar: its arrows bring it
        QApplication::processEvents();
        if (tabs->currentWidget() != page) return false;
    }
    return true;
}

// The control stands where the user sees it, not covered by another: a click at its middle reaches it.
bool Reachable(QWidget& control) {
    if (!control.isVisible() || !control.isEnabled()) return false;
    QWidget* window = control.window();
    QWidget* hit = window->childAt(control.mapTo(window, control.rect().center()));
    return hit && (hit == &control || control.isAncestorOf(hit));
}

void ClickAt(QWidget& control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    QWidget& target = area ? *area->viewport() : control;
    QTest::mouseClick(&target, Qt::LeftButton, {}, target.rect().center());
    QApplication::processEvents();
}

// What the user typed and ticked, box by box.
using TValues = QList<std::pair<QPointer<QWidget>, QString>>;

// Text typed over what the box held, after a click into it.
void TypeInto(QWidget& box) {
    ClickAt(box);
    QWidget* keys = QApplication::focusWidget();
    if (!keys || !(keys == &box || box.isAncestorOf(keys))) keys = &box;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, kTyped);
    QApplication::processEvents();
    ClosePopups();
}

// Types into every box of the form a user can reach and ticks every check box there; what each holds
// afterwards.
TValues GiveWork(QWidget& form, const QList<QWidget*>& candidates) {
    QList<QPointer<QWidget>> boxes(candidates.begin(), candidates.end());
    QList<QPointer<QWidget>> done;
    for (const QPointer<QWidget>& box : boxes) {
        if (!box || !IsTextBox(*box) || !BringForward(*box) || !Reachable(*box)) continue;
        TypeInto(*box);
        done << box;
    }
    for (const QPointer<QWidget>& box : boxes) {
        if (!box || !IsCheckBox(*box) || !BringForward(*box) || !Reachable(*box)) continue;
        if (!static_cast<QCheckBox*>(box.data())->isChecked()) ClickAt(*box);
        done << box;
    }
    ClosePopups();
    TValues values;
    for (const QPointer<QWidget>& box : done)
        if (box && OwnerOf(box) == &form) values.append({box, ValueOf(*box)});
    return values;
}

// Each box whose value is no longer what the user left there.
QStringList Changed(const TValues& values) {
    QStringList changed;
    for (const auto& [box, value] : values) {
        if (!box)
            changed << "uma caixa foi destruída";
        else if (ValueOf(*box) != value)
            changed << NameOf(*box) + ": \"" + value + "\" virou \"" + ValueOf(*box) + "\"";
    }
    return changed;
}

// A data-bound box hands its text to its field when its form closes: each that did not.
QStringList NotHandedToTheirFields(const TValues& values) {
    QStringList lost;
    for (const auto& [box, value] : values) {
        if (!box) continue;
        const TField* field = BoundField(box);
        if (field && field->AsString() != value)
            lost << NameOf(*box) + ": o campo guardou \"" + field->AsString() + "\"";
    }
    return lost;
}

bool Gone(const QWidget& form) {
    return !form.isVisible();
}

// The system's close of a window: the close event its platform window gets.
void CloseByTheSystem(QWidget& window) {
    if (!window.windowHandle()) return;
    QCloseEvent close;
    QApplication::sendEvent(window.windowHandle(), &close);
    QApplication::processEvents();
}

// The form's "Sair", button or tool bar action, where the user reaches it; false when it has none.
bool ClickSair(QWidget& form) {
    for (QAction* action : form.findChildren<QAction*>("btnSair")) {
        if (!action->isVisible() || !action->isEnabled()) continue;
        for (QToolBar* bar : form.findChildren<QToolBar*>()) {
            QWidget* button = bar->widgetForAction(action);
            if (button && OwnerOf(bar) == &form && Reachable(*button)) {
                ClickAt(*button);
                return true;
            }
        }
    }
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>("btnSair")) {
        if (OwnerOf(button) != &form || !Reachable(*button)) continue;
        ClickAt(*button);
        return true;
    }
    return false;
}

enum class Way { Esc, Sair, Close };

const char* WayName(Way way) {
    switch (way) {
        case Way::Esc:
            return "Esc";
        case Way::Sair:
            return "Sair";
        case Way::Close:
            break;
    }
    return "fechar";
}

// Takes the way; false when the form offers none such.
bool Take(Way way, QWidget& form) {
    switch (way) {
        case Way::Esc: {
            QWidget* focused = QApplication::focusWidget();
            QWidget* target = focused && (focused == &form || form.isAncestorOf(focused)) ? focused : &form;
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        }
        case Way::Sair:
            if (!ClickSair(form)) return false;
            break;
        case Way::Close:
            if (auto* docked = qobject_cast<TfFormPadrao*>(&form); docked && docked->Docked()) {
                // Every way of the main window (its close, another database, "Desconectar", a theme,
                // another object of the tree) asks the forms docked in it so, then closes them.
                if (MayCloseForms({docked})) docked->CloseSettled();
            } else {
                CloseByTheSystem(form);
            }
            break;
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// What the form's boxes hold: the form says; of the main window's, the SQL editors hold the user's
// work and the rest (view options, the pickers) the settings of what it shows.
TfFormPadrao::TBoxesHold HoldOf(const QWidget& form) {
    const auto* padrao = qobject_cast<const TfFormPadrao*>(&form);
    return padrao ? padrao->BoxesHold() : TfFormPadrao::TBoxesHold::Work;
}

bool IsWork(bool mainWindow, const QWidget& box) {
    return !mainWindow || qobject_cast<const QsciScintilla*>(&box) != nullptr;
}

// Shows the form again after a way let it go.
void Reopen(QWidget& form) {
    form.show();
    form.activateWindow();
    QApplication::processEvents();
}

class TFormRow {
public:
    TFormRow(QWidget& form, TWaysOutPrompter& prompter, TWaysOutRow& row)
        : FForm(&form), FPrompter(prompter), FRow(row), FName(form.objectName()) {}

    void Run() {
        FValues = GiveWork(*FForm, Candidates(*FForm));
        if (FValues.isEmpty()) return;  // nothing typed or ticked: nothing to lose
        bool asked = false;
        // A form freed as it closes (a form docked over an editor) has no way after that one.
        for (const Way way : {Way::Esc, Way::Sair, Way::Close})
            if (FForm) asked = Keeping(way) || asked;
        if (asked && FForm) GivingUp(Way::Close);
    }

private:
    void Fail(Way way, const QString& what) { FRow.failures << FName + ", " + WayName(way) + ": " + what; }

    // The way with the keeping answer; true when it asked.
    bool Keeping(Way way) {
        FPrompter.Clear();
        FPrompter.keep = true;
        const TfFormPadrao::TBoxesHold hold = HoldOf(*FForm);
        const bool mainWindow = qobject_cast<QMainWindow*>(FForm.data()) != nullptr;
        QStringList atStake;  // named now: a form freed as it closes takes its boxes along
        for (const auto& [box, value] : FValues)
            if (box && IsWork(mainWindow, *box)) atStake << NameOf(*box);
        if (!Take(way, *FForm)) return false;
        ++FRow.ways;
        if (!FPrompter.told.isEmpty()) Fail(way, "disse " + FPrompter.told.join(" | "));
        const bool gone = !FForm || Gone(*FForm);
        if (!FPrompter.asked.isEmpty()) {
            if (FPrompter.asked.size() > 1) Fail(way, "perguntou mais de uma vez: " + FPrompter.asked.join(" | "));
            if (gone) Fail(way, "a resposta que guarda deixou a janela fechar: " + FPrompter.asked.join(" | "));
            for (const QString& changed : Changed(FValues)) Fail(way, "a resposta que guarda mudou " + changed);
            if (gone) Again();
            return true;
        }
        if (!gone) {
            for (const QString& changed : Changed(FValues)) Fail(way, "ficou aberta, mas mudou " + changed);
            return false;
        }
        switch (hold) {
            case TfFormPadrao::TBoxesHold::Work:
                if (!atStake.isEmpty()) Fail(way, "fechou sem perguntar, perdendo " + atStake.join(", "));
                break;
            case TfFormPadrao::TBoxesHold::HandedBack:
                for (const QString& changed : Changed(FValues)) Fail(way, "devolveu mudado " + changed);
                for (const QString& lost : NotHandedToTheirFields(FValues)) Fail(way, "não devolveu " + lost);
                break;
            case TfFormPadrao::TBoxesHold::Settings:
                break;
        }
        Again();
        return false;
    }

    // The way with the answer that gives the work up: the form goes.
    void GivingUp(Way way) {
        FPrompter.Clear();
        FPrompter.keep = false;
        Take(way, *FForm);
        ++FRow.ways;
        if (FForm && !Gone(*FForm))
            Fail(way, "ficou aberta depois de \"Sim\": " + FPrompter.asked.join(" | ") + FPrompter.told.join(" | "));
    }

    // The form shown again, the work given again, for the next way.
    void Again() {
        if (!FForm) return;
        Reopen(*FForm);
        VisitEveryPage(*FForm);
        FValues = GiveWork(*FForm, Candidates(*FForm));
    }

    QPointer<QWidget> FForm;
    TWaysOutPrompter& FPrompter;
    TWaysOutRow& FRow;
    QString FName;
    TValues FValues;
};

// The forms the window shows a user: a form of the program it opened over itself, which the user
// works in while the window waits; else the window itself when it is a form of the program or the
// main window, and the forms docked in it where nothing lies over them.
QList<QWidget*> FormsOf(QWidget& window) {
    QList<QWidget*> forms;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && qobject_cast<TfFormPadrao*>(other)) forms << other;
    if (!forms.isEmpty()) return forms;
    if (qobject_cast<TfFormPadrao*>(&window) || qobject_cast<QMainWindow*>(&window)) forms << &window;
    for (TfFormPadrao* docked : window.findChildren<TfFormPadrao*>())
        if (docked->Docked() && docked->isVisible() && Reachable(*docked)) forms << docked;
    return forms;
}

QString SignatureOf(const QList<QWidget*>& forms) {
    QStringList parts;
    for (QWidget* form : forms) {
        QStringList boxes;
        for (QWidget* box : Candidates(*form)) boxes << box->objectName() + ":" + box->metaObject()->className();
        parts << QString(form->metaObject()->className()) + "[" + boxes.join(",") + "]";
    }
    return parts.join(" ");
}

}  // namespace

TWaysOutRow TakeEveryWayOut(QWidget& window, bool menuShown, QStringList& alike) {
    TWaysOutRow row;
    if (menuShown) {
        row.skipped = "mostra um menu aberto";
        return row;
    }
    ClosePopups();
    // A message the shot shows over its window (the outcome of a step) is dismissed first, as a user
    // does.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible() && qobject_cast<QMessageBox*>(other)) other->close();
    QApplication::processEvents();

    const QList<QWidget*> forms = FormsOf(window);
    if (forms.isEmpty()) {
        row.skipped = "nenhum formulário do programa";
        return row;
    }
    TWaysOutPrompter prompter;
    const ScopedPrompter installed(prompter);
    // A dialog a click opens is not entered: no loop of its own stops the run.
    const ScopedModalRunner noLoop([](QDialog& dialog) { dialog.reject(); });
    for (QWidget* form : forms) VisitEveryPage(*form);
    row.signature = SignatureOf(forms);
    if (alike.contains(row.signature)) {
        row.skipped = "igual a outra janela, em outro tema";
        return row;
    }
    alike.append(row.signature);
    const QList<QPointer<QWidget>> shown(forms.begin(), forms.end());
    for (const QPointer<QWidget>& form : shown)
        if (form && form->isVisible()) TFormRow(*form, prompter, row).Run();
    ClosePopups();
    return row;
}
