#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "Prompter.h"
#include "QtPrinters.h"
#include "uxTranslateVCL.h"
#include "ztFuncs.h"

class TranslateVCLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallVclTranslation(); }

    // The box the Qt prompter would show for what the scripted one recorded.
    static std::unique_ptr<QMessageBox> BoxFor(const Prompter::Message& m) { return QtPrompter::BuildMessageBox(m); }
};

TEST_F(TranslateVCLTest, ConfirmationBoxInPortuguese) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    ConfirmDialog("Confirma a exclusão?", "Yes");
    const auto box = BoxFor(scripted.messages.at(0));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Confirmação"));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Sim");
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8("&Não"));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
}

TEST_F(TranslateVCLTest, StandardButtonTexts) {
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
        const auto box =
            BoxFor({Prompter::Error, Prompter::TitleOf(Prompter::Error), "x", c.button, Prompter::NoButton});
        EXPECT_EQ(box->windowTitle(), "Erro");
        ASSERT_NE(box->button(static_cast<QMessageBox::StandardButton>(c.button)), nullptr);
        EXPECT_EQ(box->button(static_cast<QMessageBox::StandardButton>(c.button))->text(), c.text) << c.button;
    }
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}

TEST_F(TranslateVCLTest, TitlesByKind) {
    struct Case {
        Prompter::Kind kind;
        QString title;
    };
    const Case cases[] = {{Prompter::Warning, "Aviso"},
                          {Prompter::Error, "Erro"},
                          {Prompter::Information, QString::fromUtf8("Informação")},
                          {Prompter::Confirmation, QString::fromUtf8("Confirmação")}};
    for (const auto& c : cases) {
        const auto box = BoxFor({c.kind, Prompter::TitleOf(c.kind), "x", Prompter::Ok, Prompter::NoButton});
        EXPECT_EQ(box->windowTitle(), c.title) << c.kind;
    }
}

TEST_F(TranslateVCLTest, OtherTextsPassThrough) {
    TTranslateVCL translator;
    EXPECT_TRUE(translator.translate("QPlatformTheme", "Save").isNull());
    EXPECT_TRUE(translator.translate("QFileDialog", "&Yes").isNull());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Restore Defaults"), "Restore Defaults");
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Close"), "&Fechar");
}
