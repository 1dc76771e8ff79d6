// The About box, the version history and the read-me and licence viewers: what they show and print.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "FormFixture.h"
#include "TextCodec.h"
#include "VersionInfo.h"
#include "uHistoricoVersao.h"
#include "uLeiame.h"
#include "uSobre.h"

namespace {

// Fixture adding two helpers to FormFixture: one writes a file into the root folder that the
// viewers are built with, the other reads back the text of a recorded print job.
class InformationViewers : public FormFixture {
protected:
    // The bytes go to disk exactly as given, with no encoding applied, so the encoding cases
    // decide what the file holds. ASSERT_TRUE inside a void helper returns from the helper only;
    // the calling test goes on.
    void WriteRootFile(const QString& name, const QByteArray& bytes) {
        QFile file(Root() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Text of the print job at the index, the first by default; each caller checks printJobs' size
    // before asking.
    QString Printed(int index = 0) { return FPrompter.printJobs.at(index).text; }
};

}  // namespace

// VersionLine joins the file version, the release date and the release with " - ". Only the
// product version's first dot-separated number is kept: "81.0" gives "Release 81", "1.10.2" gives
// "Release 1". An empty date leaves two spaces between the dashes.
TEST(VersionLine, JoinsTheVersionFacts) {
    const struct {
        const char* fileVersion;
        const char* releaseDate;
        const char* productVersion;
        const char* line;
    } cases[] = {
        {"1.2.3.4", "01/02/2025", "81.0", "Versão 1.2.3.4 - 01/02/2025 - Release 81"},
        {"1.2.3.4", "", "81.0", "Versão 1.2.3.4 -  - Release 81"},  // no release date
        {"2.0.0.0", "13/12/2026", "7", "Versão 2.0.0.0 - 13/12/2026 - Release 7"},
        {"2.0.0.0", "13/12/2026", "1.10.2", "Versão 2.0.0.0 - 13/12/2026 - Release 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionLine(c.fileVersion, c.releaseDate, c.productVersion), QString::fromUtf8(c.line)) << c.line;
}

// The expected label is built from the same VersionInfo values the box reads, so the test holds
// for any build; "btnFechar" must accept the dialog.
TEST_F(InformationViewers, TheAboutBoxShowsTheProgramsOwnVersion) {
    TfSobre about;
    EXPECT_EQ(about.windowTitle(), "Sobre o Quarvel");
    EXPECT_EQ(about.lbVersao->text(), VersionLine(VersionInfo::Value("FileVersion"), VersionInfo::Value("ReleaseDate"),
                                                  VersionInfo::Value("ProductVersion")));
    EXPECT_TRUE(about.lbVersao->text().startsWith(QString::fromUtf8("Versão ")));
    EXPECT_EQ(about.lbAutor->text(), VersionInfo::Value("LegalCopyright"));
    EXPECT_EQ(about.lbLocal->text(), VersionInfo::Value("Comments"));
    Show(about);
    Click(about, "btnFechar");
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Without its file a viewer keeps the placeholder, and prints it; with it, the file's text, plain or
// HTML, under the viewer's own print job name.
TEST_F(InformationViewers, TheTextViewersShowTheirFileOrThePlaceholder) {
    {
        // No file has been written into Root() yet, so the viewer keeps its placeholder; its print
        // job name differs from its window title.
        TfLicenca licence(Root());
        EXPECT_EQ(licence.windowTitle(), QString::fromUtf8("Licença: Quarvel"));
        EXPECT_EQ(licence.RichEdit->toPlainText(), QString::fromUtf8("Sem texto disponível..."));
        EXPECT_TRUE(licence.RichEdit->isReadOnly());
        Click(licence, "btnImprimir");
        ASSERT_EQ(FPrompter.printJobs.size(), 1u);
        EXPECT_EQ(FPrompter.printJobs[0].name, "Termo de Licenciamento: Quarvel");
        EXPECT_EQ(Printed(), QString::fromUtf8("Sem texto disponível..."));
    }
    // Emptied so that the read-me's print is counted from zero.
    FPrompter.printJobs.clear();

    // The read-me is plain UTF-8 text with accented letters; the licence is HTML.
    WriteRootFile("Pxoleiame.txt", QString::fromUtf8("Primeira linha\nSegunda linha ção").toUtf8());
    WriteRootFile("Pxolicenca.txt", "<html><body><p><b>Termo</b> de uso</p></body></html>");
    TfLeiame readMe(Root());
    EXPECT_EQ(readMe.windowTitle(), QString::fromUtf8("Informações Gerais: Quarvel"));
    EXPECT_EQ(readMe.RichEdit->toPlainText(), QString::fromUtf8("Primeira linha\nSegunda linha ção"));
    Click(readMe, "btnImprimir");
    ASSERT_EQ(FPrompter.printJobs.size(), 1u);
    EXPECT_EQ(FPrompter.printJobs[0].name, QString::fromUtf8("Informações Gerais: Quarvel"));
    EXPECT_EQ(Printed(), QString::fromUtf8("Primeira linha\nSegunda linha ção"));

    // Built after the file exists, while the first licence above was built before it, so a viewer
    // takes its text when constructed.
    TfLicenca licence(Root());
    EXPECT_EQ(licence.RichEdit->toPlainText(), "Termo de uso");  // read as HTML, not shown as tags

    // A failed print is told, never passed over.
    FPrompter.printSucceeds = false;
    // With printSucceeds false the prompter's print fails, and exactly one error box must follow.
    Click(readMe, "btnImprimir");
    ExpectShownOnce(Prompter::Error, QString::fromUtf8("Erro durante a impressão"));
}

// A viewer reads its file in the file's own encoding: UTF-8, with or without its byte-order mark, or
// the Windows-1252 the Windows program wrote; no accented letter becomes a replacement character.
TEST_F(InformationViewers, TheTextViewersReadTheirFileInItsOwnEncoding) {
    // "€" is in Windows-1252 but not in Latin-1, so a reader that took the file as Latin-1 would
    // fail the Windows-1252 case.
    const QString plain = QString::fromUtf8("Informações Gerais\nAtenção: é, à, ü, Ç e o símbolo €");
    const QString html = QString::fromUtf8("<html><body><p>Licença de uso: Ótimo</p></body></html>");
    // The UTF-8 byte-order mark; the expected text has no U+FEFF, so the mark must be dropped when
    // read.
    const QByteArray bom("\xEF\xBB\xBF");
    const struct {
        const char* encoding;
        QByteArray plain;
        QByteArray html;
    } cases[] = {
        {"UTF-8", plain.toUtf8(), html.toUtf8()},
        {"UTF-8 with its mark", bom + plain.toUtf8(), bom + html.toUtf8()},
        {"Windows-1252", TextCodec::Windows1252().Encode(plain), TextCodec::Windows1252().Encode(html)},
    };
    // Each case overwrites both files and builds fresh viewers, so every encoding is read from
    // scratch.
    for (const auto& c : cases) {
        WriteRootFile("Pxoleiame.txt", c.plain);
        WriteRootFile("Pxolicenca.txt", c.html);
        EXPECT_EQ(TfLeiame(Root()).RichEdit->toPlainText(), plain) << c.encoding;
        EXPECT_EQ(TfLicenca(Root()).RichEdit->toPlainText(), QString::fromUtf8("Licença de uso: Ótimo")) << c.encoding;
    }
}

// The cursor must start on block 1, the second line, and that line must be a release header in the
// form "Versão ... - Release ... >> ...".
TEST_F(InformationViewers, TheVersionHistoryStartsAtTheNewestReleaseAndPrintsUnderItsHeading) {
    TfHistoricoVersao history;
    Show(history);
    EXPECT_EQ(history.richHistorico->textCursor().blockNumber(), 1);
    const QString header = history.richHistorico->textCursor().block().text();
    EXPECT_TRUE(header.startsWith(QString::fromUtf8("Versão "))) << header.toStdString();
    EXPECT_TRUE(header.contains(" - Release ") && header.contains(" >> ")) << header.toStdString();

    Click(history, "btnImprimir");
    ASSERT_EQ(FPrompter.printJobs.size(), 1u);
    // The print is the heading, a blank line, then the history's plain text; rejoining mid(2) with
    // '\n' undoes the split for the comparison.
    const QStringList printed = Printed().split('\n');
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[0], QString::fromUtf8("Histórico de Versões"));
    EXPECT_EQ(printed[1], "");
    EXPECT_EQ(printed.mid(2).join('\n'), history.richHistorico->toPlainText());
}
