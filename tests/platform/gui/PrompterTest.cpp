/*
 * Checks the prompter behind every message box, picker and print job. The scripted prompter
 * records each call and answers from queues, falling back to the default button or to cancelling.
 * Scoped installs nest and restore the previous prompter, and outside them the Qt prompter builds
 * real boxes. Tests cover titles by kind, cutting long texts, plain-text display, and a minimum
 * width that leaves room for the title.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

#include "Prompter.h"
#include "QtPrinters.h"

TEST(Prompter, TitlesByKind) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    prompter().warning("w");
    prompter().error("e");
    prompter().information("i");
    prompter().message("m");
    prompter().confirm("c");
    // The titles follow the call order above; message() takes the program's name as its title.
    const QStringList titles = {"Aviso", "Erro", QString::fromUtf8("Informação"), "Quarvel",
                                QString::fromUtf8("Confirmação")};
    ASSERT_EQ(scripted.messages.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scripted.messages[i].title, titles[i]) << i;
    EXPECT_EQ(scripted.texts(), (QStringList{"w", "e", "i", "m", "c"}));
    EXPECT_EQ(scripted.messages[1].kind, Prompter::Error);
    // An error offers only OK.
    EXPECT_EQ(scripted.messages[1].buttons, Prompter::Buttons(Prompter::Ok));
}

// A box never shows a whole long value: a line beyond 300 characters keeps its first ones and "…",
// never half a character; beyond 40 lines the rest is "…"; a short text is as it was.
TEST(Prompter, ALongValueIsCutWithAnEllipsis) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    // 32 KiB of one character, far beyond the 300-character cut.
    const QString value(32 * 1024, u'x');
    prompter().error(QString::fromUtf8("O alias ") + value + QString::fromUtf8(" já existe.\nEscolha outro."));
    prompter().message(QString(299, u'a') + QString::fromUtf8("😀") + "fim");  // the cut falls inside the emoji
    QStringList many;
    for (int i = 1; i <= 100; ++i) many << QString::number(i);
    prompter().warning(many.join('\n'));
    prompter().information(QString::fromUtf8("Banco criado!"));
    ASSERT_EQ(scripted.messages.size(), 4u);
    const QStringList first = scripted.messages[0].text.split('\n');
    ASSERT_EQ(first.size(), 2);
    // "O alias " is 8 characters, so 292 x's bring the line to 300 before the ellipsis; the second
    // line is short and kept whole.
    EXPECT_EQ(first[0], QString::fromUtf8("O alias ") + QString(292, u'x') + QString::fromUtf8("…"));
    EXPECT_EQ(first[1], QString::fromUtf8("Escolha outro."));
    // The emoji takes two UTF-16 units starting at position 299, so a cut at 300 would split it;
    // the cut backs off to 299 characters.
    EXPECT_EQ(scripted.messages[1].text, QString(299, u'a') + QString::fromUtf8("…"));
    EXPECT_EQ(scripted.messages[2].text, QStringList(many.mid(0, 40)).join('\n') + QString::fromUtf8("\n…"));
    EXPECT_EQ(scripted.messages[3].text, QString::fromUtf8("Banco criado!"));
}

TEST(Prompter, ScriptedAnswersFromTheQueueThenTheDefault) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    scripted.answers = {Prompter::No};
    EXPECT_FALSE(prompter().confirm("Confirma a operação?", Prompter::Yes));
    // With the queue drained, the default Yes is the answer, so confirm returns true.
    EXPECT_TRUE(prompter().confirm("Confirma a operação?", Prompter::Yes));  // the queue is empty: the default
    EXPECT_FALSE(prompter().confirm("Excluir?", Prompter::No));
    // The third call is recorded with its default button and with the Yes/No pair that confirm
    // offers.
    EXPECT_EQ(scripted.messages[2].defaultButton, Prompter::No);
    EXPECT_EQ(scripted.messages[2].buttons, Prompter::Yes | Prompter::No);

    // A question the test did not foresee, or an answer the box does not offer, is the test's fault.
    EXPECT_THROW(prompter().ask(Prompter::Confirmation, "?", Prompter::Yes | Prompter::No), std::logic_error);
    scripted.answers = {Prompter::Retry};
    // Retry is queued but the box offers only Ok and Cancel, so that answer is rejected.
    EXPECT_THROW(prompter().ask(Prompter::Warning, "!", Prompter::Ok | Prompter::Cancel), std::logic_error);
}

TEST(Prompter, ScriptedPickersAndPrintJobs) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    scripted.pickerAnswers = {"/tmp/a.sql", "/tmp/pasta"};
    EXPECT_EQ(prompter().openFileName("Abrir", "/tmp", "Roteiros (*.txt)"), "/tmp/a.sql");
    EXPECT_EQ(prompter().folderName("Selecione a pasta", "/home"), "/tmp/pasta");
    // An empty string is what a cancelled picker returns.
    EXPECT_EQ(prompter().saveFileName("Salvar", "x.txt", "Todos (*)", "txt"), "");  // nothing queued: cancelled
    // All three picker calls are recorded in order with their kind, title, path and filter,
    // whether they were answered or not.
    ASSERT_EQ(scripted.pickers.size(), 3u);
    EXPECT_EQ(scripted.pickers[0].kind, ScriptedPrompter::Picker::Open);
    EXPECT_EQ(scripted.pickers[0].filter, "Roteiros (*.txt)");
    EXPECT_EQ(scripted.pickers[1].title, "Selecione a pasta");
    EXPECT_EQ(scripted.pickers[2].path, "x.txt");

    QTextDocument doc;
    doc.setPlainText("linha 1\nlinha 2");
    EXPECT_TRUE(prompter().print("Job", doc));
    // printSucceeds makes the next print fail; both jobs are still recorded with the document's
    // plain text.
    scripted.printSucceeds = false;
    EXPECT_FALSE(prompter().print("Job 2", doc));
    ASSERT_EQ(scripted.printJobs.size(), 2u);
    EXPECT_EQ(scripted.printJobs[0].name, "Job");
    EXPECT_EQ(scripted.printJobs[0].text, "linha 1\nlinha 2");
}

TEST(Prompter, ScopedPromptersNestAndRestore) {
    Prompter* const original = &prompter();
    ScriptedPrompter outer, inner;
    {
        ScopedPrompter a(outer);
        {
            ScopedPrompter b(inner);
            EXPECT_EQ(&prompter(), &inner);
        }
        EXPECT_EQ(&prompter(), &outer);
    }
    EXPECT_EQ(&prompter(), original);
    // Outside every scope the prompter in place is the Qt one that shows real boxes.
    EXPECT_NE(dynamic_cast<QtPrompter*>(original), nullptr);
}

TEST(Prompter, QtBoxShowsTheMessageAsPlainText) {
    const Prompter::Message message{Prompter::Confirmation, Prompter::TitleOf(Prompter::Confirmation),
                                    "<b>DROP</b> TABLE?", Prompter::Yes | Prompter::No | Prompter::Cancel,
                                    Prompter::No};
    const auto box = QtPrompter::BuildMessageBox(message);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Confirmação"));
    // The markup is shown literally because the text format is forced to plain text.
    EXPECT_EQ(box->text(), "<b>DROP</b> TABLE?");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The message's default button becomes the box's default button.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
}

// Every box leaves room for its whole title beside the window manager's buttons (icon, minimise,
// maximise, close), however short its text: "Banco criado!" no longer has its title "Quarvel" cut
// to "…". A long text still widens the box.
TEST(Prompter, QtBoxIsWideEnoughForItsTitle) {
    const auto shownWidth = [](const Prompter::Message& message) {
        const auto box = QtPrompter::BuildMessageBox(message);
        box->show();
        QApplication::processEvents();
        // Returns the shown width and the style's title-bar height, which serves as the size of
        // each window-manager button.
        return std::pair(box->width(), box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box.get()));
    };
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    for (const Prompter::Kind kind :
         {Prompter::Warning, Prompter::Error, Prompter::Information, Prompter::Confirmation, Prompter::Custom}) {
        const QString title = Prompter::TitleOf(kind);
        const auto [width, titleBar] = shownWidth({kind, title, "Banco criado!", Prompter::Ok, Prompter::NoButton});
        // Four title-bar heights leave room for icon, minimise, maximise and close beside the
        // title, measured in a bold title-bar font.
        EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + 4 * titleBar) << title.toStdString();
        const QString longText = QString("Banco criado em ") + QString(80, 'x');
        // A longer text must make the box wider than the width its title alone needs.
        EXPECT_GT(shownWidth({kind, title, longText, Prompter::Ok, Prompter::NoButton}).first, width)
            << title.toStdString();
    }
}
