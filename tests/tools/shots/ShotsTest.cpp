#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <iostream>
#include <map>
#include <memory>

#include "FbFixture.h"
#include "PortugueseWords.h"
#include "ShotPalette.h"
#include "ShotRegistry.h"
#include "WaysOut.h"
#include "WindowSweep.h"

namespace {

// The windows are drawn in this many parts, one test each, so ctest spreads them over its shards
// (tests/CMakeLists.txt gives this program as many).
constexpr int kParts = 6;

// The texts the windows give in English, as the program's own, each with the window that shows it.
const std::map<QString, const char*> kEnglishTexts = {
    {"Entry Point", "the external function's editor"},
    {"Module Name", "the external function's editor"},
    {"Fix Char Set", "the restore dialog"},
    {"Service Manager", "the backup and restore dialogs"},
    {"Grants", "the users' manager, the button that opens the privilege editor"},
    {"Gerenciar Usuários (pxo)", "the users' manager's title"},
    {"Conceder Privilégios (Grants)", "the privilege editor's title"},
    {"With Grant Option", "the privilege editor"},
    {"With Admin Option", "the privilege editor's page of roles"},
    {"Select", "the privilege editor, and the table editors' page of privileges"},
    {"Insert", "the privilege editor, and the table editors' page of privileges"},
    {"Update", "the privilege editor, and the table editors' page of privileges"},
    {"Delete", "the privilege editor, and the table editors' page of privileges"},
    {"References", "the privilege editor, and the table editors' page of privileges"},
    {"Char Set", "the database registration and the table creation"},
    {"Collation", "the database creation"},
    {"Montar select completo ao selecionar objeto", "the console's query bar"},
    {"Collate", "the table creation and the domain editor"},
    {"Null?", "the table creation and the domain editor"},
    {"Computed by", "the table creation and the domain editor"},
    {"Computed By", "the column list of the table creation"},
    {"Memo", "the text viewer's title"},
    {"Member", "the privilege editor's page of roles"},
    {"Restrições Unique", "the table editors' pages"},
    {"Restrições Check", "the table editors' pages"},
    {"Regra Update", "the table editors' page of foreign keys"},
    {"Regra Delete", "the table editors' page of foreign keys"},
    {"Copiar conteúdo para o clipboard", "the pop-up menu of the information pane, the DDL panes and the console"},
    {"CharSet", "the column list of the table creation"},
    {"Caracteres (Charset)", "the table editors' page of columns"},
    {"Array", "the column list of the table creation"},
    {"Array =>", "the table creation and the domain editor"},
    {"Bib. Opcional", "the database registration"},
    {"Tamanho (M ou G)", "the backup and restore dialogs' file list"},
    {"NoTLS", "the e-mail accounts"},
    {"ExplicitTLS", "the e-mail accounts"},
    {"ImplicitTLS", "the e-mail accounts"},
    {"RequireTLS", "the e-mail accounts"},
    // The statistics' grids, by gstat's own names.
    {"Table", "the statistics"},
    {"Index", "the statistics"},
    {"Records", "the statistics"},
    {"Rec Length", "the statistics"},
    {"Versions", "the statistics"},
    {"Max Versions", "the statistics"},
    {"Ver Length", "the statistics"},
    {"Data Pages", "the statistics"},
    {"Avg Length", "the statistics"},
    {"Slots", "the statistics"},
    {"Avg Fill", "the statistics"},
    {"Depth", "the statistics"},
    {"Leaf Buckets", "the statistics"},
    {"Nodes", "the statistics"},
    {"Total Dups", "the statistics"},
    {"Max Dups", "the statistics"},
    // Qt's colour dialog, as Qt's own Brazilian catalogue gives them (saturation, value).
    {"Sat:", "the colour picker"},
    {"Val:", "the colour picker"},
};

// Words the windows use throughout that are not English prose, each with where it is used.
const QSet<QString> kWindowVocabulary = {
    // Computing words Brazilian Portuguese takes as they are: "Backup" and "Restore" (the main menu, the
    // backup and restore dialogs), "e-mail" (the documents' e-mail panel and accounts), "Script" and
    // "SQL" (the console, "Copiar DDL para Editor Script"), "Commit" and "Rollback" (the console's
    // buttons, the restore's "Commit após cada tabela"), "Log" (the server operations' page "Log",
    // "Salvar Log"), "Site" and "Internet" (the preferences' update site), "Release" (the about box).
    "BACKUP",
    "RESTORE",
    "MAIL",
    "EMAIL",
    "EMAILS",
    "SCRIPT",
    "SQL",
    "COMMIT",
    "ROLLBACK",
    "LOG",
    "SITE",
    "INTERNET",
    "RELEASE",
    // Portuguese words Debian's list lacks.
    "METADADOS",
    "CLICAR",
    "SUBTIPO",
    "TRANSPORTÁVEL",
    "DIUTURNAMENTE",
    // Names: the program's, the themes' "Windows", of programs and file formats, the about box's credits.
    "QUARVEL",
    "WINDOWS",
    "EXCEL",
    "FIREBIRD",
    "FBCLIENT",
    "GBAK",
    "GFIX",
    "GSTAT",
    "ISQL",
    "QT",
    "QSCINTILLA",
    "LIBCURL",
    "MINIZIP",
    "LIBXLSXWRITER",
    "ZIP",
    "XLS",
    "TXT",
    "PDF",
    "HTML",
    "DOC",
    "COPYRIGHT",
};

// The picture tool's specimen of the themes, whose texts name the kinds of controls it paints.
const QString kThemeSpecimen = QStringLiteral("fTemas");

// The names and values of the databases the shots open, as they are written inside the quotes of the
// data folder's scripts (names that are keywords among them: "SELECT", "NAME"), comments left out.
// SQL keywords need no list: the windows write them in capitals, as abbreviations are, and a keyword
// in another case is a text like any other.
const QSet<QString>& DataWords() {
    static const QSet<QString> words = [] {
        QSet<QString> all;
        const QRegularExpression piece(QStringLiteral("'((?:[^']|'')*)'|\"((?:[^\"]|\"\")*)\"|/\\*.*?\\*/|--[^\n]*"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression word(QStringLiteral("\\p{L}+"));
        const QDir data(fbtest::DataFolder());
        for (const QString& name : data.entryList({"*.sql"}, QDir::Files)) {
            QFile file(data.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            for (auto it = piece.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
                const auto match = it.next();
                const QString inside = match.captured(1) + match.captured(2);  // empty for a comment
                for (auto w = word.globalMatch(inside); w.hasNext();) all.insert(w.next().captured());
            }
        }
        return all;
    }();
    return words;
}

// "place: text (words)" of each text whose words are not all Portuguese and that is no text of the
// program's own kept in English.
QStringList EnglishTexts(const std::vector<TReadableText>& texts) {
    QStringList found;
    for (const TReadableText& t : texts) {
        if (kEnglishTexts.count(t.text)) continue;
        QStringList foreign = TPortugueseWords::Instance().Foreign(t.text, kWindowVocabulary);
        foreign.removeIf([](const QString& word) { return DataWords().contains(word); });
        if (!foreign.isEmpty()) found << t.place + ": " + t.text + " (" + foreign.join(", ") + ")";
    }
    found.removeDuplicates();
    return found;
}

class ShotsPart : public ::testing::TestWithParam<int> {};

}  // namespace

// Every registered window has a name of its own that makes a file name.
TEST(Shots, EveryShotHasItsOwnFileName) {
    ASSERT_FALSE(Shots().empty());
    QSet<QString> names;
    const QRegularExpression fileName("^[A-Za-z0-9][A-Za-z0-9_-]*$");
    for (const TShot& shot : Shots()) {
        EXPECT_TRUE(fileName.match(shot.name).hasMatch()) << shot.name.toStdString();
        EXPECT_FALSE(names.contains(shot.name)) << shot.name.toStdString();
        names.insert(shot.name);
    }
}

// Every registered window of the part builds and draws something, and what a user reads on it is
// whole and Portuguese: no column title is wider than its column, no row cuts an item's accents, every
// text control's right click offers "Copiar", no text of Qt's own is left untranslated, and every text
// of the program's own on it and its menus is Portuguese by Debian's word list, or one of the few the
// program keeps in English. Then, with text typed into every box and every check box ticked, each way
// out it offers keeps the work or asks first (WaysOut.h): the window is built once for both.
TEST_P(ShotsPart, EveryShotRendersWholeInPortugueseAndKeepsTheWorkOnEveryWayOut) {
    const auto& shots = Shots();
    QStringList alike;
    int rows = 0, ways = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < shots.size(); i += kParts) {
        const TShot& shot = shots[i];
        const std::string name = shot.name.toStdString();
        QStringList cut, clipped, menus, english;
        UntranslatedTexts().Take();
        const std::unique_ptr<QWidget> window = ShowShot(shot);
        const bool menuShown = QApplication::activePopupWidget() != nullptr;
        const QImage image = Picture(*window, [&](const std::vector<QWidget*>& shown) {
            cut = CutTitles(shown);
            clipped = ClippedItems(shown);
            if (!shot.name.startsWith(kThemeSpecimen)) english = EnglishTexts(ReadableTexts(shown));
            menus = MenusWithoutCopiar(shown);
        });
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 60) << name;
        EXPECT_GT(image.height(), 40) << name;
        // Some window was drawn: the picture is not the bare desktop.
        const QRgb desktop = image.pixel(0, 0);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 3)
            for (int x = 0; x < image.width() && !drawn; x += 3) drawn = image.pixel(x, y) != desktop;
        EXPECT_TRUE(drawn) << name;
        const QStringList untranslated = UntranslatedTexts().Take();
        for (const auto& [what, found] :
             {std::pair("cut titles", cut), std::pair("clipped items", clipped), std::pair("menus", menus),
              std::pair("untranslated", untranslated), std::pair("English", english)})
            EXPECT_TRUE(found.isEmpty()) << name << ", " << what << ":\n  " << found.join("\n  ").toStdString();

        const TWaysOutRow row = TakeEveryWayOut(*window, menuShown, alike);
        EXPECT_TRUE(row.failures.isEmpty()) << name << ", ways out:\n  " << row.failures.join("\n  ").toStdString();
        rows += row.skipped.isEmpty() ? 1 : 0;
        ways += row.ways;
        HideOthers(*window);
    }
    std::cout << "[ ways out ] part " << GetParam() << ": " << rows << " rows, " << ways << " ways\n";
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotsPart, ::testing::Range(0, kParts));

// A window's own colours survive the palette exactly, however many shades its smoothed text has:
// the white ground, the zebra row next to it and a red label of three pixels, beside 768 near-grey
// shades of four pixels each; every shade ends near itself.
TEST(Shots, PaletteKeepsAWindowsOwnColoursBesideManyShades) {
    const QRgb white = qRgb(255, 255, 255), zebra = qRgb(240, 248, 255), red = qRgb(255, 0, 0);
    const auto shade = [](int x, int y) {
        const int kind = y / 4;  // three shades a column
        return qRgb(x, kind == 1 ? x ^ 1 : x, kind == 2 ? x ^ 1 : x);
    };
    QImage picture(256, 40, QImage::Format_RGB32);
    picture.fill(white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 256; ++x) picture.setPixel(x, y, shade(x, y));
    for (int y = 12; y < 30; ++y)
        for (int x = 0; x < 256; ++x) picture.setPixel(x, y, zebra);
    for (int x = 10; x < 13; ++x) picture.setPixel(x, 35, red);

    const QImage written = WithPalette(picture);
    ASSERT_EQ(written.format(), QImage::Format_Indexed8);
    ASSERT_EQ(written.size(), picture.size());
    EXPECT_EQ(written.pixel(0, 39), white);
    EXPECT_EQ(written.pixel(100, 20), zebra);
    EXPECT_EQ(written.pixel(11, 35), red);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb is = written.pixel(x, y);
            ASSERT_LE(std::abs(qRed(is) - x) + std::abs(qGreen(is) - x) + std::abs(qBlue(is) - x), 24) << x << "," << y;
        }
}
