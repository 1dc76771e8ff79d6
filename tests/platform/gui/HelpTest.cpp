/*
 * Checks where help files are looked for (a Help folder under a given root), opening them through
 * the desktop's URL handling, and the boxes shown when none exists or the desktop cannot open one.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "Help.h"
#include "Prompter.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "UrlCatcher.h"

TEST(Help, OpensFilesBesideTheProgramWithTheDesktop) {
    QTemporaryDir root;
    const QString manual = HelpFilePath(root.path(), "Quarvel.pdf");
    EXPECT_EQ(manual, root.path() + "/Help/Quarvel.pdf");
    // The Help folder does not exist yet, so the file counts as missing before any open is tried.
    EXPECT_EQ(OpenHelpFile(manual), THelpResult::Missing);

    ASSERT_TRUE(QDir(root.path()).mkdir("Help"));
    WriteFile(manual, "x");
    // catcher.opened collects the URLs the open hands over, so no viewer is launched.
    UrlCatcher catcher;
    EXPECT_EQ(OpenHelpFile(manual), THelpResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(manual));
}

TEST(Help, AskedForByTheUserSaysWhenThereIsNone) {
    QTemporaryDir root;
    const QString manual = HelpFilePath(root.path(), "Quarvel.pdf");
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    // The message names what was looked for and where, so the user knows where to put it.
    const QString html = HelpFilePath(root.path(), "Quarvel.html");
    const struct {
        QStringList files;
        QString names;
    } cases[] = {
        {{manual}, "Arquivo procurado: Quarvel.pdf"},
        {{html, manual}, "Arquivos procurados: Quarvel.html ou Quarvel.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowHelp(c.files), THelpResult::Missing);
        ASSERT_EQ(scripted.messages.size(), 1u);
        EXPECT_EQ(scripted.messages[0].text,
                  QString::fromUtf8("Arquivo não encontrado!\n\n") + c.names + "\nPasta: " + root.path() + "/Help");
        EXPECT_EQ(scripted.messages[0].kind, Prompter::Custom);
        scripted.messages.clear();
    }

    ASSERT_TRUE(QDir(root.path()).mkdir("Help"));
    WriteFile(manual, "x");
    UrlCatcher catcher;
    // Quarvel.html is absent, so the next file in the list is the one opened.
    EXPECT_EQ(ShowHelp({html, manual}), THelpResult::Opened);  // the first file there is
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(manual)});
    EXPECT_EQ(scripted.messages.size(), 0u);  // nothing to say

    // A handler naming a slot that does not exist makes the desktop's open fail, and this is
    // reported as an error rather than the custom missing-file box.
    QDesktopServices::setUrlHandler("file", &catcher, "noSuchSlot");  // a desktop that cannot open it
    EXPECT_EQ(ShowHelp({manual}), THelpResult::Failed);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].kind, Prompter::Error);
    EXPECT_EQ(scripted.messages[0].text, QString::fromUtf8("Erro ao abrir o arquivo!"));
}
