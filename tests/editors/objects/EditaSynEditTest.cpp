// The code editor dialog offscreen: where the caret starts, the caret's place in the status bar with
// the line numbers shown or hidden, and the edited text handed back however the dialog is closed.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CodeScripts.h"
#include "FormFixture.h"
#include "QtPrinters.h"
#include "bsStatusBar.h"
#include "uEditaSynEdit.h"

class EditaSynEdit : public FormFixture {
protected:
    // Panel 0 once the editor has told where its caret went, as it does before the next paint.
    QString Panel0(TfEditaSynEdit& dialog) {
        QApplication::processEvents();
        return dialog.StatusBar->Panels()[0].Text();
    }
    // Shows a dialog holding the text; the caret's place once it is shown.
    std::pair<int, int> CaretAfterShow(const QString& text) {
        TfEditaSynEdit dialog(FDm);
        dialog.SynEdit->setText(text);
        Show(dialog);
        int line = -1;
        int column = -1;
        dialog.SynEdit->getCursorPosition(&line, &column);
        return {line, column};
    }
};

TEST_F(EditaSynEdit, CaretStartsAfterTheExactMarkerLine) {
    const QString marker = kCodeMarker;
    const struct {
        const char* what;
        QString text;
        int line;  // from 0
        int column;
    } cases[] = {
        {"marker on line 5", "SET TERM ^;\r\nCREATE PROCEDURE P\r\nAS\r\nBEGIN\r\n" + marker + "\r\n\r\nEND", 5, 0},
        {"lines ending in LF", "a\nb\n" + marker + "\n\nEND", 3, 0},
        {"the first of two markers", marker + "\r\nx\r\n" + marker + "\r\n", 1, 0},
        {"marker on the last line: the caret stays at its end", "a\r\n" + marker, 1, int(marker.size())},
        {"a trailing blank", "a\r\nb\r\n" + marker + " \r\n\r\nEND", 0, 0},
        {"another letter case", "a\r\n/* insira o seu código abaixo */\r\n\r\nEND", 0, 0},
        {"a leading blank", "a\r\n " + marker + "\r\n\r\nEND", 0, 0},
        {"no marker", "select 1 from rdb$database", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CaretAfterShow(c.text), std::make_pair(c.line, c.column)) << c.what;
}

TEST_F(EditaSynEdit, CaretPlaceIsShownWhileLineNumbersAre) {
    TfEditaSynEdit dialog(FDm);
    dialog.SynEdit->setText("linha 1\r\nlinha 2\r\ntercei ra linha\r\nlinha 4");
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Editor");
    EXPECT_EQ(Panel0(dialog), "1 : 1");
    dialog.SynEdit->setCursorPosition(2, 6);
    EXPECT_EQ(Panel0(dialog), "3 : 7");
    QTest::keyClick(dialog.SynEdit, Qt::Key_Right);
    EXPECT_EQ(Panel0(dialog), "3 : 8");

    // Columns count characters, not the bytes an accented letter takes.
    dialog.SynEdit->setCursorPosition(1, 0);
    dialog.SynEdit->insert("ação ");
    for (int i = 0; i < 4; ++i) QTest::keyClick(dialog.SynEdit, Qt::Key_Right);
    EXPECT_EQ(Panel0(dialog), "2 : 5");

    Click(dialog, "btnShowLines");
    EXPECT_EQ(dialog.btnShowLines->text(), "Exibir Linhas");
    EXPECT_EQ(Panel0(dialog), "");
    EXPECT_EQ(dialog.SynEdit->marginWidth(0), 0);
    dialog.SynEdit->setCursorPosition(0, 3);
    QTest::keyClick(dialog.SynEdit, Qt::Key_Right);
    EXPECT_EQ(Panel0(dialog), "");
    EXPECT_TRUE(dialog.SynEdit->hasFocus());

    Click(dialog, "btnShowLines");
    EXPECT_EQ(dialog.btnShowLines->text(), "Ocultar Linhas");
    EXPECT_EQ(Panel0(dialog), "1 : 5");
    EXPECT_GT(dialog.SynEdit->marginWidth(0), 0);
}

// The SQL colours are on only where the preferences turn them on for displayed commands.
TEST_F(EditaSynEdit, HighlightingFollowsThePreference) {
    const struct {
        QString stored;
        bool highlighted;
    } cases[] = {{"1", true}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        FDm.SalvaArquivoCfg("Comandos", "Sintaxe SQL", c.stored.isEmpty() ? " " : c.stored);
        TfEditaSynEdit dialog(FDm);
        Show(dialog);
        EXPECT_EQ(dialog.SynEdit->lexer() != nullptr, c.highlighted) << c.stored.toStdString();
    }
}

// OK, Esc and the close box all hand back what the user left in the editor; a line the user types
// ends in CR LF as the generated ones do, so the script reads the same to the script runner.
TEST_F(EditaSynEdit, EditedTextComesBackHoweverTheDialogCloses) {
    const QString script = "BEGIN\r\n" + kCodeMarker + "\r\n\r\nEND";
    const QString edited = "BEGIN\r\n" + kCodeMarker + "\r\nx = 1;\r\n\r\nEND";
    const struct {
        const char* what;
        std::function<void(TfEditaSynEdit&)> close;
    } cases[] = {
        {"OK", [this](TfEditaSynEdit& d) { Click(d, "btnSair"); }},
        {"Esc", [](TfEditaSynEdit& d) { QTest::keyClick(d.SynEdit, Qt::Key_Escape); }},
        {"close box", [](TfEditaSynEdit& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        QString heading;
        bool closed = false;
        const ScopedCodeEditorRunner runner([&](TfEditaSynEdit& dialog) {
            heading = dialog.lblArquivo->text();
            QTest::keyClicks(dialog.SynEdit, "x = 1;");
            QTest::keyClick(dialog.SynEdit, Qt::Key_Return);
            c.close(dialog);
            closed = !dialog.isVisible();
        });
        EXPECT_EQ(EditScript(FDm, "Procedimento P", script), edited) << c.what;
        EXPECT_EQ(heading, "Procedimento P") << c.what;
        EXPECT_TRUE(closed) << c.what;
    }
}
