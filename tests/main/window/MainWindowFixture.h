// tests/main/window/MainWindowFixture.h — what a main window test stands on: the form fixture with
// registrations written into "Config.xml", an empty editor registry, and the window shown offscreen
// and found by the names of its controls.
#pragma once
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

#include "EditorRegistry.h"
#include "FormFixture.h"
#include "IniFile.h"
#include "Registrations.h"
#include "bsStatusBar.h"
#include "uConfigXML.h"
#include "uMain.h"
#include "uMainDatabases.h"
#include "uMainObjectTab.h"

class MainWindowTest : public FormFixture {
protected:
    void TearDown() override {
        FWindow.reset();
        FormFixture::TearDown();
    }

    // Creates the window and shows it, which runs its start.
    TfMain& Start() {
        FWindow = std::make_unique<TfMain>(FDm);
        FWindow->setWindowState(Qt::WindowNoState);
        FWindow->resize(1200, 800);
        FWindow->show();
        QApplication::processEvents();
        return *FWindow;
    }
    // Closes the window as the user does; false when it stayed open.
    bool Close() {
        const bool closed = FWindow->close();
        QApplication::processEvents();
        return closed;
    }
    TfMain& Window() { return *FWindow; }
    // The states a spy on the window's ConnectionChanged recorded, in their order.
    static QList<bool> Announced(const QSignalSpy& spy) {
        QList<bool> states;
        for (const QList<QVariant>& arguments : spy) states << arguments.at(0).toBool();
        return states;
    }
    TMainDatabases& Databases() { return FWindow->Databases(); }

    using FormFixture::Find;
    // The window's control of that name, as a step reaching it finds it: an object tab's controls,
    // named with the tab's suffix, are built when the tab first shows or a step asks for one.
    template <typename T = QWidget>
    T* Find(const QString& name) {
        if (!FWindow->findChild<T*>(name))
            for (TMainObjectTab* tab : FWindow->findChildren<TMainObjectTab*>())
                if (name.endsWith(tab->Traits().suffix) || name.endsWith(tab->Traits().singularSuffix)) tab->Build();
        return Find<T>(*FWindow, name);
    }
    QAction* Action(const QString& name) { return Find<QAction>(name); }
    QString Panel(int index) { return Find<TbsStatusBar>("StatusBar")->Panels()[index].Text(); }
    QStringList PaneLines() { return Databases().RichEditBancos->toPlainText().split('\n'); }
    QStringList ListItems() {
        QStringList items;
        for (int i = 0; i < Databases().ListDatabases->count(); ++i)
            items << Databases().ListDatabases->item(i)->text();
        return items;
    }

    QString Cfg(const QString& section, const QString& key) {
        return TIniFile(FDm.CfgFileName()).ReadString(section, key, "(none)");
    }
    void SetCfg(const QString& section, const QString& key, const QString& value) {
        TIniFile(FDm.CfgFileName()).WriteString(section, key, value);
    }

    void RegisterServer(const QString& alias, const QString& host, const QString& dirFB = {}) {
        TxmlRegServidor server = testbed::Server(alias, host);
        server.DirFB = dirFB;
        ASSERT_TRUE(testbed::Register(Root(), server));
    }
    void RegisterDatabase(const QString& alias, const QString& serverAlias, const QString& banco) {
        ASSERT_TRUE(testbed::Register(Root(), testbed::Database(alias, serverAlias, banco, fbtest::kServerPassword)));
    }
    // An embedded database file in the root folder, registered under that alias on a server
    // without a host; its path.
    QString RegisterEmbedded(const QString& alias, const QString& fileName) {
        const QString path = FixtureDatabase(fileName);
        RegisterServer("Local", "");
        RegisterDatabase(alias, "Local", path);
        return path;
    }

    // A database holding an object of every kind (the DDL extractor's and the data module's fixture
    // scripts), copied into the root folder and registered under that alias on "Local"; its path.
    QString RegisterObjects(const QString& alias) {
        const QString path = FixtureDatabase("objetos.fdb", fbtest::kObjectsScripts);
        RegisterServer("Local", "");
        RegisterDatabase(alias, "Local", path);
        return path;
    }

    // The database of every kind open as "Objetos" in a started window.
    void OpenObjects() {
        RegisterObjects("Objetos");
        Start();
        DoubleClick("Objetos");
        ASSERT_TRUE(FDm.PxoDatabase.Connected()) << FPrompter.texts().join(" | ").toStdString();
    }

    QTabWidget* Tabs() { return Find<QTabWidget>("PageControl"); }
    using FormFixture::Show;
    void Show(const QString& tab) { Choose(*FWindow, "PageControl", "tab" + tab); }
    QTreeWidget* Tree(const QString& suffix) { return Find<QTreeWidget>("tv" + suffix); }
    QTextEdit* RichEdit(const QString& suffix) { return Find<QTextEdit>("RichEdit" + suffix); }
    QsciScintilla* SynEdit(const QString& suffix) { return Find<QsciScintilla>("SynEdit" + suffix); }
    // Selects the node as a click does, which runs the change handling.
    void Select(const QString& suffix, const QString& name) {
        const QList<QTreeWidgetItem*> found = Tree(suffix)->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        Tree(suffix)->setCurrentItem(found.first());
    }

    // Selects the item (none for an empty text) and double-clicks it, as the user does.
    void DoubleClick(const QString& item) {
        QListWidget* list = Databases().ListDatabases;
        list->clearSelection();
        const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
        if (!item.isEmpty()) {
            ASSERT_FALSE(found.isEmpty()) << item.toStdString();
        }
        if (!found.isEmpty()) list->setCurrentItem(found.first());
        emit list->itemDoubleClicked(found.value(0));
    }

    TEditorRegistry FEditors;  // empty: a kind without an editor shows its DDL pane
    ScopedEditorRegistry FEditorsInstalled{FEditors};
    std::unique_ptr<TfMain> FWindow;
};
