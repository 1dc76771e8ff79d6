// Exporting the console's result through the export dialog: CSV, HTML and spreadsheet files, the
// dialog's defaults and choices, cancelling, opening the file afterwards, and what fails.
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QUrl>

#include "ConsoleFixture.h"
#include "UrlCatcher.h"
#include "XlsxSheet.h"
#include "bsEditButton.h"
#include "uExportaDados.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

}  // namespace

class ConsoleExport : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        OpenConsole();
    }
    // The dialog "Exportar Dados" opens, waiting for its answer.
    TfExportaDados& OpenDialog() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last one is gone
        Console().btnExportarDados->click();
        auto* dialog = Window().findChild<TfExportaDados*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }
    QString Default(const char* name) { return FDm.folderArquivos + name; }

    UrlCatcher FCatcher;
};

TEST_F(ConsoleExport, TheDefaultIsACsvFileOfTheResult) {
    RunQuery("select ID, NAME from CUSTOMER order by ID");
    Query().Last();
    TfExportaDados& dialog = OpenDialog();
    EXPECT_TRUE(dialog.chkCSV->isChecked());
    EXPECT_EQ(dialog.edSeparador->text(), ";");
    EXPECT_EQ(dialog.edArquivo->text(), Default("Formato.csv"));
    EXPECT_FALSE(dialog.chkAbrirArquivo->isChecked());
    dialog.btnExportar->click();
    EXPECT_EQ(Bytes(Default("Formato.csv")), QString::fromUtf8("ID;NAME\r\n1;Zélia\r\n2;Abel\r\n").toUtf8());
    EXPECT_EQ(Status(2), QString::fromUtf8(" Exportação concluída!"));
    EXPECT_EQ(Query().RecNo(), 1);
    EXPECT_FALSE(Query().ControlsDisabled());
    EXPECT_TRUE(FCatcher.opened.isEmpty());
}

// Each format puts its own default file in place of what was typed; the separator is typed as it
// is wanted, also longer than one character, and only CSV gives it back its default.
TEST_F(ConsoleExport, FormatsReplaceTheFileAndHtmlIsTitledByIt) {
    RunQuery("select ID, NAME from CUSTOMER order by ID");
    TfExportaDados& dialog = OpenDialog();
    dialog.edSeparador->setText("||");
    dialog.edArquivo->setText(Root() + "/meu.txt");
    dialog.chkHTML->click();
    EXPECT_EQ(dialog.edArquivo->text(), Default("Formato.html"));
    EXPECT_EQ(dialog.edSeparador->text(), "||");
    dialog.chkExcel->click();
    EXPECT_EQ(dialog.edArquivo->text(), Default("Formato.xlsx"));
    dialog.chkCSV->click();
    EXPECT_EQ(dialog.edSeparador->text(), ";");
    dialog.edSeparador->setText("||");
    dialog.btnExportar->click();
    EXPECT_EQ(Bytes(Default("Formato.csv")), QString::fromUtf8("ID||NAME\r\n1||Zélia\r\n2||Abel\r\n").toUtf8());

    TfExportaDados& html = OpenDialog();
    html.chkHTML->click();
    html.chkAbrirArquivo->setChecked(true);
    html.btnExportar->click();
    const QByteArray page = Bytes(Default("Formato.html"));
    EXPECT_TRUE(page.contains("<TITLE>Formato.html</TITLE>")) << page.toStdString();
    EXPECT_TRUE(page.contains(QString::fromUtf8("Zélia").toUtf8()));
    EXPECT_EQ(FCatcher.opened, QList<QUrl>{QUrl::fromLocalFile(Default("Formato.html"))});
}

// Every field's name heads its column, a column hidden in the grid included, with its values under it.
TEST_F(ConsoleExport, TheSpreadsheetHoldsEveryColumn) {
    RunQuery("select ID, NAME, BORDER_COLOR from CUSTOMER order by ID");
    Console().SqlDBGrid->SetColumnVisible(1, false);
    TfExportaDados& dialog = OpenDialog();
    dialog.chkExcel->click();
    dialog.btnExportar->click();
    const Sheet sheet = ReadSheet(Default("Formato.xlsx"));
    const QMap<QString, QString> expected = {
        {"A1", "ID"},   {"B1", "NAME"}, {"C1", "BORDER_COLOR"}, {"A2", "1"},   {"B2", QString::fromUtf8("Zélia")},
        {"C2", "blue"}, {"A3", "2"},    {"B3", "Abel"},         {"C3", "red"},
    };
    EXPECT_EQ(sheet.cells, expected);

    RunQuery("select * from T");
    TfExportaDados& empty = OpenDialog();
    empty.chkExcel->click();
    empty.btnExportar->click();
    EXPECT_EQ(ReadSheet(Default("Formato.xlsx")).cells, (QMap<QString, QString>{{"A1", "X"}}));
}

TEST_F(ConsoleExport, CancellingWritesAndOpensNothing) {
    RunQuery("select ID, NAME from CUSTOMER");
    TfExportaDados& dialog = OpenDialog();
    dialog.chkAbrirArquivo->setChecked(true);
    dialog.btnCancelar->click();
    TfExportaDados& closed = OpenDialog();
    closed.chkAbrirArquivo->setChecked(true);
    closed.close();  // closed without a button
    EXPECT_FALSE(QFile::exists(Default("Formato.csv")));
    EXPECT_TRUE(FCatcher.opened.isEmpty());
    EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução executada!"));
    EXPECT_TRUE(FPrompter.messages.empty());
}

// A failed export leaves the dialog open with what was typed, so the user can mend the path; the
// success of an earlier export is not claimed for it.
TEST_F(ConsoleExport, AFailedExportKeepsTheDialogAndWhatWasTyped) {
    RunQuery("select ID, NAME from CUSTOMER order by ID");
    OpenDialog().btnExportar->click();
    ASSERT_EQ(Status(2), QString::fromUtf8(" Exportação concluída!"));

    TfExportaDados& dialog = OpenDialog();
    dialog.chkHTML->click();
    dialog.edArquivo->setText(Root() + "/nenhuma/pasta.html");
    dialog.chkAbrirArquivo->setChecked(true);
    dialog.btnExportar->click();
    EXPECT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.chkHTML->isChecked());
    EXPECT_EQ(dialog.edArquivo->text(), Root() + "/nenhuma/pasta.html");
    EXPECT_TRUE(dialog.chkAbrirArquivo->isChecked());
    EXPECT_NE(Status(2), QString::fromUtf8(" Exportação concluída!"));
    EXPECT_TRUE(FCatcher.opened.isEmpty());

    // Mended, it exports and closes.
    dialog.edArquivo->setText(Root() + "/mended.html");
    dialog.chkAbrirArquivo->setChecked(false);
    dialog.btnExportar->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Bytes(Root() + "/mended.html").contains("<TITLE>mended.html</TITLE>"));
    EXPECT_EQ(Status(2), QString::fromUtf8(" Exportação concluída!"));
}

// A closed result and a file that cannot be written fail with their errors: no status, no file,
// nothing opened, the grid given back.
TEST_F(ConsoleExport, FailuresAreShownAndNothingIsOpened) {
    RunQuery("select ID, NAME from CUSTOMER");
    TfExportaDados& dialog = OpenDialog();
    dialog.edArquivo->setText(Root() + "/nenhuma/pasta.csv");
    dialog.chkAbrirArquivo->setChecked(true);
    dialog.btnExportar->click();
    EXPECT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_FALSE(Query().ControlsDisabled());
    dialog.btnCancelar->click();  // it stayed open for another try

    Console().btnEditarRoteiros->click();  // closes the result
    OpenDialog().btnExportar->click();
    EXPECT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_FALSE(QFile::exists(Default("Formato.csv")));
    EXPECT_TRUE(FCatcher.opened.isEmpty());
    EXPECT_EQ(Status(2), QString::fromUtf8(" Instrução executada!"));
}
