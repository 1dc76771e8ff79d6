// What the registration dialogs do with what the user typed and did not save when another choice of
// the dialog itself would put something else in the boxes: another alias of the list clicked or
// reached with the keys, the alias shown clicked again, "Novo", another server picked. Each asks
// first, "Não" keeping the typed text and the list on the registration shown, "Sim" letting the
// choice go on; untouched, each goes on without a word. And a registration saved under another alias
// is that registration renamed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "RegistrationFixture.h"
#include "uRegistraBanco.h"
#include "uRegistraServidor.h"

namespace {

// A choice of the dialog that shows something else in its boxes.
struct Route {
    const char* name;
    std::function<void(RegistrationTest&, QWidget&)> take;
    // What the boxes show once the choice went on: the box typed in then holds this.
    QString after;
    bool databaseOnly = false;
};

QListWidget* List(QWidget& form) {
    return form.findChild<QListWidget*>("ListAliases");
}

void ClickItem(QWidget& form, const QString& alias) {
    QListWidget* list = List(form);
    const QList<QListWidgetItem*> items = list->findItems(alias, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << alias.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QApplication::processEvents();
}

void KeyInList(QWidget& form, Qt::Key key) {
    QListWidget* list = List(form);
    list->setFocus();
    QTest::keyClick(list, key);
    QApplication::processEvents();
}

void ClickNovo(QWidget& form) {
    auto* novo = form.findChild<QPushButton*>("btnNovo");
    ASSERT_TRUE(novo && novo->isEnabled());
    QTest::mouseClick(novo, Qt::LeftButton);
    QApplication::processEvents();
}

class RegistrationTypedWork : public RegistrationTest {
protected:
    // Two servers with two databases on the first, one on the second; the dialog shows the first of
    // each list.
    void SetUp() override {
        RegistrationTest::SetUp();
        RegisterServer("srv1", "host1", "um");
        RegisterServer("srv2", "host2", "dois");
        RegisterDatabase("x", "srv1", "/dados/x.fdb");
        RegisterDatabase("y", "srv1", "/dados/y.fdb");
        RegisterDatabase("z", "srv2", "/dados/z.fdb");
    }

    // Every route on the dialog: untouched it goes on silently; typed over, "Não" keeps the typed
    // text and the registration shown, "Sim" goes on.
    template <class Form>
    void ExpectEveryRouteAsks(const char* dialog, const char* box, const QString& question, const QString& shown,
                              const QString& shownAlias, const std::vector<Route>& routes) {
        for (const Route& route : routes) {
            for (const char* start : {"untouched", "kept", "given up"}) {
                const std::string cell = std::string(dialog) + ", " + route.name + ", " + start;
                SCOPED_TRACE(cell);
                const std::unique_ptr<QDialog> made = MakeDialog<Form>(Source());
                auto& form = static_cast<Form&>(*made);
                Show(form);
                auto* typed = Find<QLineEdit>(form, box);
                ASSERT_EQ(typed->text(), shown) << cell;
                const bool untouched = std::string(start) == "untouched";
                if (!untouched) Type(form, box, "digitado");
                Shown();
                FPrompter.answers = {std::string(start) == "kept" ? Prompter::No : Prompter::Yes};
                route.take(*this, form);
                if (untouched) {
                    EXPECT_EQ(Shown(), QStringList()) << cell;
                    EXPECT_EQ(typed->text(), route.after) << cell;
                    continue;
                }
                EXPECT_EQ(Shown(), QStringList{question}) << cell;
                EXPECT_TRUE(FPrompter.answers.empty()) << cell;
                if (std::string(start) == "kept") {
                    EXPECT_EQ(typed->text(), "digitado") << cell;
                    QListWidget* list = List(form);
                    ASSERT_TRUE(list->currentItem()) << cell;
                    EXPECT_EQ(list->currentItem()->text(), shownAlias) << cell;
                    const QList<QListWidgetItem*> selected = list->selectedItems();
                    EXPECT_EQ(selected.size(), 1) << cell;
                    if (!selected.isEmpty()) {
                        EXPECT_EQ(selected.first()->text(), shownAlias) << cell;
                    }
                    EXPECT_TRUE(Find<QPushButton>(form, "btnNovo")->isEnabled()) << cell;
                    if (auto* server = form.template findChild<QComboBox*>("cbAliasServidor")) {
                        EXPECT_EQ(server->currentText(), "srv1") << cell;
                    }
                } else {
                    EXPECT_EQ(typed->text(), route.after) << cell;
                }
                form.close();
                Shown();
            }
        }
    }
};

}  // namespace

TEST_F(RegistrationTypedWork, TheServerDialogAsksBeforeItsBoxesAreReplaced) {
    const std::vector<Route> routes = {
        {"another alias clicked", [](RegistrationTest&, QWidget& f) { ClickItem(f, "srv2"); }, "host2"},
        {"another alias by the arrow key", [](RegistrationTest&, QWidget& f) { KeyInList(f, Qt::Key_Down); }, "host2"},
        {"the alias shown clicked again", [](RegistrationTest&, QWidget& f) { ClickItem(f, "srv1"); }, "host1"},
        {"Novo", [](RegistrationTest&, QWidget& f) { ClickNovo(f); }, "localhost"},
    };
    ExpectEveryRouteAsks<TfRegistraServidor>("server", "edServidor",
                                             QString::fromUtf8("Descartar as alterações não salvas do servidor?"),
                                             "host1", "srv1", routes);
}

TEST_F(RegistrationTypedWork, TheDatabaseDialogAsksBeforeItsBoxesAreReplaced) {
    const std::vector<Route> routes = {
        {"another alias clicked", [](RegistrationTest&, QWidget& f) { ClickItem(f, "y"); }, "/dados/y.fdb"},
        {"another alias by the arrow key", [](RegistrationTest&, QWidget& f) { KeyInList(f, Qt::Key_Down); },
         "/dados/y.fdb"},
        {"the alias shown clicked again", [](RegistrationTest&, QWidget& f) { ClickItem(f, "x"); }, "/dados/x.fdb"},
        {"Novo", [](RegistrationTest&, QWidget& f) { ClickNovo(f); }, ""},
        {"another server picked", [this](RegistrationTest&, QWidget& f) { Choose(f, "cbAliasServidor", "srv2"); },
         "/dados/z.fdb"},
    };
    ExpectEveryRouteAsks<TfRegistraBanco>("database", "edBanco",
                                          QString::fromUtf8("Descartar as alterações não salvas do banco de dados?"),
                                          "/dados/x.fdb", "x", routes);
}
