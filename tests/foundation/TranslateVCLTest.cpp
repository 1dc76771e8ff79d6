/*
 * Checks that, once the program's translation is installed, message boxes, button boxes and Qt's
 * own file dialog show Brazilian Portuguese texts. The suite installs the translation once before
 * its tests run. The box tests record a message through a ScriptedPrompter, or build one directly,
 * and rebuild the box QtPrompter would show for it, so titles, button texts and the default button
 * can be read without showing a window. Other tests call TTranslateVCL and
 * QCoreApplication::translate directly, to see which texts the program's translator answers and
 * which it leaves null for Qt's catalogue.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "Prompter.h"
#include "QtPrinters.h"
#include "uxTranslateVCL.h"
#include "ztFuncs.h"

class TranslateVCLTest : public ::testing::Test {
protected:
    // This runs once for the suite, before any test in it, so every box built below already sees
    // the translation.
    static void SetUpTestSuite() { InstallVclTranslation(); }

    // The box the Qt prompter would show for what the scripted one recorded.
    static std::unique_ptr<QMessageBox> BoxFor(const Prompter::Message& m) { return QtPrompter::BuildMessageBox(m); }
};

TEST_F(TranslateVCLTest, ConfirmationBoxInPortuguese) {
    // While `installed` is in scope, ConfirmDialog's message ends up in scripted.messages, where
    // it is read back below.
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    // The last check expects the Yes button to be the box's default.
    ConfirmDialog("Confirma a exclusão?", "Yes");
    // at(0) throws if nothing was recorded, which fails the test instead of reading past the end.
    const auto box = BoxFor(scripted.messages.at(0));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Confirmação"));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Sim");
    // The ampersand marks the mnemonic letter. fromUtf8 is needed for the non-ASCII letter.
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8("&Não"));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
}

TEST_F(TranslateVCLTest, StandardButtonTexts) {
    // Pairs each prompter button with the text its box button must show.
    struct Case {
        Prompter::Button button;
        QString text;
    };
    const Case cases[] = {
        {Prompter::Ok, "OK"},
        {Prompter::Cancel, "Cancelar"},
        {Prompter::Close, "&Fechar"},
        {Prompter::Help, "&Ajuda"},
        {Prompter::Abort, "&Abortar"},
        {Prompter::Retry, "&Repetir"},
        {Prompter::Ignore, "&Ignorar"},
        {Prompter::YesToAll, "Sim para &Todos"},
        {Prompter::NoToAll, QString::fromUtf8("N&ão para Todos")},
    };
    for (const auto& c : cases) {
        // Each case builds an Error box that carries the case's button. The message text "x" plays
        // no part in the checks.
        const auto box =
            BoxFor({Prompter::Error, Prompter::TitleOf(Prompter::Error), "x", c.button, Prompter::NoButton});
        EXPECT_EQ(box->windowTitle(), "Erro");
        // The cast relies on Prompter::Button values lining up with QMessageBox::StandardButton.
        // ASSERT leaves the test before the next line dereferences a missing button.
        ASSERT_NE(box->button(static_cast<QMessageBox::StandardButton>(c.button)), nullptr);
        EXPECT_EQ(box->button(static_cast<QMessageBox::StandardButton>(c.button))->text(), c.text) << c.button;
    }
    // A plain QDialogButtonBox, built without the prompter, shows the same "Cancelar", so the
    // translation reaches Qt's own button boxes too.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}

TEST_F(TranslateVCLTest, TitlesByKind) {
    struct Case {
        Prompter::Kind kind;
        QString title;
    };
    // One case per kind. TitleOf supplies the title that the built box must then show.
    const Case cases[] = {{Prompter::Warning, "Aviso"},
                          {Prompter::Error, "Erro"},
                          {Prompter::Information, QString::fromUtf8("Informação")},
                          {Prompter::Confirmation, QString::fromUtf8("Confirmação")}};
    for (const auto& c : cases) {
        const auto box = BoxFor({c.kind, Prompter::TitleOf(c.kind), "x", Prompter::Ok, Prompter::NoButton});
        EXPECT_EQ(box->windowTitle(), c.title) << c.kind;
    }
}

// Other texts pass to Qt's own Brazilian Portuguese catalogue.
TEST_F(TranslateVCLTest, OtherTextsPassThrough) {
    // A null result means the translator has no text of its own for that context and source. The
    // "&Yes" case shows that the answer depends on the context, not only on the source text.
    TTranslateVCL translator;
    EXPECT_TRUE(translator.translate("QPlatformTheme", "Save").isNull());
    EXPECT_TRUE(translator.translate("QFileDialog", "&Yes").isNull());
    // Through QCoreApplication, these texts still come back in Portuguese.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Restore Defaults"),
              QString::fromUtf8("Restaurar padrões"));
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Close"), "&Fechar");
}

// The kinds a file dialog shows of what it lists, which Qt asks for where its catalogue does not
// look, come from its catalogue all the same.
TEST_F(TranslateVCLTest, FileKindsInPortuguese) {
    // Looked up under the QAbstractFileIconProvider context with the "All other platforms"
    // disambiguation.
    const struct {
        const char* source;
        const char* text;
    } cases[] = {{"Folder", "Pasta"}, {"Drive", "Unidade"}, {"Shortcut", "Atalho"}, {"Unknown", "Desconhecido"}};
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", c.source, "All other platforms"),
                  QString::fromUtf8(c.text))
            << c.source;
}

// Qt's own windows speak Portuguese too: the save dialog the prompter shows has its labels and its
// buttons in Portuguese, its "Cancelar" the program's own.
TEST_F(TranslateVCLTest, QtsSaveDialogInPortuguese) {
    // DontUseNativeDialog makes Qt build its widget dialog, whose labels and button box can then
    // be found by object name.
    QFileDialog dialog(nullptr, "Salvar Roteiro", QDir::tempPath(), "Roteiros (*.sql)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto label = [&dialog](const char* name) {
        const QLabel* shown = dialog.findChild<QLabel*>(name);
        return shown ? shown->text() : QString("<none>");
    };
    EXPECT_EQ(label("lookInLabel"), "Procurar em:");
    EXPECT_EQ(label("fileNameLabel"), "&Nome do arquivo:");
    EXPECT_EQ(label("fileTypeLabel"), "Arquivos do tipo:");
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (const QAbstractButton* button : buttons->buttons()) texts << button->text();
    // Sorted so that the check does not depend on the order in which the box lays out its buttons.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"&Salvar", "Cancelar"}));
}
