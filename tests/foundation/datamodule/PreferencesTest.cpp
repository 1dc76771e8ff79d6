// The preferences file Quarvel.cfg, one value a call, and the styling of lists, trees, code editors,
// rich edits and memos from it; the style text and the kind of an SQL text.
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include "CodeEditorLook.h"
#include "Colors.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "PreferenceTexts.h"
#include "QtPrinters.h"
#include "udmPxo.h"

namespace {

// Writes a colour as its decimal integer text, the form the styling methods read back as a number;
// text that is no integer makes them raise EConvertError.
QString Stored(TColor color) {
    return QString::number(color);
}

// A file that cannot be opened yields an empty array, so a missing file compares as empty instead
// of failing the read.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Scintilla packs a style colour as 0xBBGGRR, with red in the low byte; for example 0x00FF8000
// gives red 0x00, green 0x80 and blue 0xFF, so QColor(0, 128, 255).
QColor StyleBack(const QsciScintilla& editor, int style) {
    const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Unpacks the foreground colour in the same 0xBBGGRR order as StyleBack.
QColor StyleFore(const QsciScintilla& editor, int style) {
    const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Scintilla reports the style's size in whole points.
int StyleSize(const QsciScintilla& editor, int style) {
    return int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)));
}

}  // namespace

// Each test gets a fresh temporary directory, so Quarvel.cfg starts absent and no values leak
// between tests.
class PreferencesTest : public ::testing::Test {
protected:
    // The five style keys of an attribute in a section.
    void StoreLook(const QString& section, const QString& atributo, const QString& fundo, const QString& cor,
                   const QString& fonte, const QString& tamanho, const QString& estilo) {
        // Keys are the attribute name plus a suffix; for example "Navegacao" gives "Navegacao
        // Fundo" (background), "Navegacao Cor" (text colour), and so on up to "Navegacao Estilo".
        FDm.SalvaArquivoCfg(section, atributo + " Fundo", fundo);
        FDm.SalvaArquivoCfg(section, atributo + " Cor", cor);
        FDm.SalvaArquivoCfg(section, atributo + " Fonte", fonte);
        FDm.SalvaArquivoCfg(section, atributo + " Tamanho", tamanho);
        FDm.SalvaArquivoCfg(section, atributo + " Estilo", estilo);
    }

    // Declared before FDm, so the directory exists when FDm is built from its path and is removed
    // only after FDm is destroyed.
    QTemporaryDir FRoot;
    TfdmPxo FDm{FRoot.path()};
};

// The file sits in the directory FDm was given, and a blank section or key is treated as no key at
// all.
TEST_F(PreferencesTest, OneValueACallInTheFileBesideTheProgram) {
    EXPECT_EQ(FDm.CfgFileName(), QDir(FRoot.path()).absolutePath() + "/Quarvel.cfg");
    EXPECT_EQ(FDm.LeArquivoCfg("   ", "k"), "");
    EXPECT_EQ(FDm.LeArquivoCfg("Theme", " "), "");
    EXPECT_TRUE(FDm.SalvaArquivoCfg(" ", "ThemeName", "azul"));
    EXPECT_TRUE(FDm.SalvaArquivoCfg("Theme", "", "azul"));
    EXPECT_FALSE(QFile::exists(FDm.CfgFileName()));  // blank names neither create nor open it

    // Only a real write creates the file; blank names returned true above without touching it.
    EXPECT_TRUE(FDm.SalvaArquivoCfg("Theme", "ThemeName", "azul"));
    EXPECT_EQ(FDm.LeArquivoCfg("Theme", "ThemeName"), "azul");
    // Section and key lookups ignore letter case.
    EXPECT_EQ(FDm.LeArquivoCfg("theme", "THEMENAME"), "azul");
    EXPECT_EQ(FDm.LeArquivoCfg("Theme", "Missing"), "");
    EXPECT_TRUE(FDm.SalvaArquivoCfg("Internet", "Site Desenvolvedor", "x.example/upd"));
    // Sections keep the order of their first write, and lines end in CRLF with a blank line
    // between sections.
    EXPECT_EQ(ReadBytes(FDm.CfgFileName()),
              "[Theme]\r\nThemeName=azul\r\n\r\n[Internet]\r\nSite Desenvolvedor=x.example/upd\r\n");
}

TEST_F(PreferencesTest, AFailedWriteRaises) {
    // A directory with the file's name makes opening for write fail.
    ASSERT_TRUE(QDir(FRoot.path()).mkdir("Quarvel.cfg"));  // there, but no file
    // A failed write raises rather than returning false.
    EXPECT_THROW(FDm.SalvaArquivoCfg("Theme", "ThemeName", "azul"), EIniFileException);
}

// VerificaAcessoInternet reads both keys, normalises them, keeps them in g_SiteDesenvolvedor and
// g_DesabilitarAcesso and writes them back. A missing or empty site takes the default, and a
// missing or empty access flag becomes "N".
TEST_F(PreferencesTest, InternetSettingsGetTheirDefaultsAndAreWrittenBack) {
    const struct {
        const char* site;  // nullptr: no key
        const char* access;
        QString expectedSite;
        const char* expectedAccess;
    } cases[] = {
        {"http://x.example/upd", "S", "x.example/upd", "S"},
        {"HTTP://x.example/upd", "S", "x.example/upd", "S"},  // schemes have no letter case
        {"Http://x.example/upd", "N", "x.example/upd", "N"},
        {"x.example/upd", nullptr, "x.example/upd", "N"},
        // Every scheme before the host goes, however often it was typed: the site is reached over
        // HTTPS only. Text after the host is its path.
        {"http://HTTP://x.example/upd", "N", "x.example/upd", "N"},
        {" https://http://x.example/upd", "N", "x.example/upd", "N"},
        {"mirror.example/http://x", "", "mirror.example/http://x", "N"},
        {nullptr, nullptr, PreferenceTexts::DefaultSiteDesenvolvedor(), "N"},
        {"", "S", PreferenceTexts::DefaultSiteDesenvolvedor(), "S"},
    };
    // The file is removed each round, so no key from an earlier case is seen by the next.
    for (const auto& c : cases) {
        QFile::remove(FDm.CfgFileName());
        // nullptr leaves the key out entirely, which differs from storing an empty value.
        if (c.site) FDm.SalvaArquivoCfg("Internet", "Site Desenvolvedor", c.site);
        if (c.access) FDm.SalvaArquivoCfg("Internet", "Desabilitar Acesso", c.access);
        FDm.VerificaAcessoInternet();
        EXPECT_EQ(FDm.g_SiteDesenvolvedor, c.expectedSite) << c.site;
        EXPECT_EQ(FDm.g_DesabilitarAcesso, c.expectedAccess) << c.site;
        // The normalised values are also written back to the file, not only kept in the fields.
        EXPECT_EQ(FDm.LeArquivoCfg("Internet", "Site Desenvolvedor"), c.expectedSite) << c.site;
        EXPECT_EQ(FDm.LeArquivoCfg("Internet", "Desabilitar Acesso"), c.expectedAccess) << c.site;
    }
    // The default carries no scheme, in line with the stripping shown in the cases.
    EXPECT_FALSE(PreferenceTexts::DefaultSiteDesenvolvedor().startsWith("http"));
}

// ApplyStyleText sets each flag from whether its upper-case letter B, I, U or S appears anywhere
// in the text. StyleText writes "None" and then the set flags in the fixed order B, I, U, S.
TEST(PreferenceTexts, StyleTextBothWays) {
    const struct {
        const char* text;
        bool bold, italic, underline, strikeOut;
        const char* written;
    } cases[] = {
        {"None;B;U", true, false, true, false, "None;B;U"},
        {"None;B;I", true, true, false, false, "None;B;I"},
        {"None;B;I;U;S", true, true, true, true, "None;B;I;U;S"},
        {"None", false, false, false, false, "None"},
        {"", false, false, false, false, "None"},
        {"None;b;i", false, false, false, false, "None"},  // upper case only
        {"SUB", true, false, true, true, "None;B;U;S"},    // the letters anywhere in the text
    };
    for (const auto& c : cases) {
        QFont font("DejaVu Sans", 10);
        font.setItalic(true);  // whatever the font had is replaced
        PreferenceTexts::ApplyStyleText(font, c.text);
        EXPECT_EQ(font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.italic(), c.italic) << c.text;
        EXPECT_EQ(font.underline(), c.underline) << c.text;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.text;
        EXPECT_EQ(PreferenceTexts::StyleText(font), c.written) << c.text;
    }
}

// OperationKind returns "Consulta" when the only operation word in code is select, "Roteiro" when
// any other operation word appears, and "" when none is found. Words count only when whole;
// letters, digits, _ and $ join a word.
TEST(PreferenceTexts, OperationKindByWholeWordsInCode) {
    const struct {
        const char* sql;
        const char* kind;
    } cases[] = {
        {"select 1 from rdb$database", "Consulta"},
        {"SELECT * FROM T", "Consulta"},
        {"select * from T;\nupdate T set A = 1", "Roteiro"},
        {"declare external function F", "Roteiro"},
        {"execute procedure P", ""},
        {"", ""},
        {"insert into T values (1)", "Roteiro"},
        {"set term ^ ;\nrecreate table T (A int)^", "Roteiro"},
        {"commit", "Roteiro"},
        // words inside other words, names, string literals and comments are no operations
        {"select created_at from t", "Consulta"},
        {"select * from updates", "Consulta"},
        {"select * from t where status = 'deleted'", "Consulta"},
        {"select \"DROP\" from t", "Consulta"},
        {"select 1 from t /* then drop it */", "Consulta"},
        {"select 1 from t -- grant later\n", "Consulta"},
        {"select alter_date, drop$count from t", "Consulta"},
        {"-- select\nupdate t set a = 'select'", "Roteiro"},
        {"/* select */ 'update'", ""},
    };
    // "execute procedure P" gives "", so execute is not among the words that make a script.
    for (const auto& c : cases) EXPECT_EQ(PreferenceTexts::OperationKind(c.sql), c.kind) << c.sql;
}

// Colours only when the control is not themed (tag 0); font, size and style always.
TEST_F(PreferencesTest, ListsAndTreesTakeTheTabsStyle) {
    // The section is stored as "Guia Tabelas" but the list and tree methods are called with
    // "Tabelas", so they prepend "Guia " themselves.
    StoreLook("Guia Tabelas", "Navegacao", Stored(clYellow), Stored(clNavy), "DejaVu Serif", "13", "None;B;U");
    const QColor yellow = ColorToQColor(clYellow), navy = ColorToQColor(clNavy);
    // The "tag" property selects themed (non-zero) or unthemed (0) handling.
    for (int tag : {0, 1}) {
        QListWidget list;
        QTreeWidget tree;
        list.setProperty("tag", tag);
        tree.setProperty("tag", tag);
        // The default colours are captured before styling so the themed round can show they were
        // kept.
        const QColor listBase = list.palette().color(QPalette::Base);
        const QColor treeText = tree.palette().color(QPalette::Text);
        FDm.AjustaListBox("Tabelas", "Navegacao", list);
        FDm.AjustaTreeView("Tabelas", "Navegacao", tree);
        // Both controls take the stored family, size and style whatever their tag.
        for (QWidget* control : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&tree)}) {
            EXPECT_EQ(control->font().family(), "DejaVu Serif") << tag;
            EXPECT_EQ(control->font().pointSize(), 13) << tag;
            EXPECT_TRUE(control->font().bold()) << tag;
            EXPECT_TRUE(control->font().underline()) << tag;
            EXPECT_FALSE(control->font().italic()) << tag;
        }
        if (tag == 0) {
            EXPECT_EQ(list.palette().color(QPalette::Base), yellow);
            EXPECT_EQ(tree.palette().color(QPalette::Text), navy);
        } else {
            EXPECT_EQ(list.palette().color(QPalette::Base), listBase);
            EXPECT_EQ(tree.palette().color(QPalette::Text), treeText);
        }
    }
}

// An empty value leaves its aspect, but an empty style makes the font plain; a system colour comes
// from the fixed table.
TEST_F(PreferencesTest, EmptyValuesLeaveTheControlAsItIs) {
    // Only the background is stored, and clInfoBk is a system colour; the other four values are
    // empty.
    StoreLook("Guia Bancos", "Navegacao", Stored(clInfoBk), "", "", "", "");
    QListWidget list;
    QFont font("DejaVu Sans Mono", 11);
    font.setBold(true);
    list.setFont(font);
    const QColor text = list.palette().color(QPalette::Text);
    FDm.AjustaListBox("Bancos", "Navegacao", list);
    EXPECT_EQ(list.palette().color(QPalette::Base), ColorToQColor(clInfoBk));
    // The empty text colour leaves the palette's text colour unchanged.
    EXPECT_EQ(list.palette().color(QPalette::Text), text);
    EXPECT_EQ(list.font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(list.font().pointSize(), 11);
    // The empty style text still applies, clearing the bold the font had.
    EXPECT_FALSE(list.font().bold());
}

// A colour or size that is no integer raises before the control changes.
TEST_F(PreferencesTest, AValueThatIsNoNumberChangesNothing) {
    // The first case breaks the background and the second the size, so the check holds for either
    // value.
    const struct {
        const char* fundo;
        const char* tamanho;
    } cases[] = {{"amarelo", "12"}, {"65535", "doze"}};
    for (const auto& c : cases) {
        StoreLook("Guia Bancos", "Informacao", c.fundo, Stored(clRed), "DejaVu Serif", c.tamanho, "None;B");
        QTextEdit rich;
        const QPalette palette = rich.palette();
        const QFont font = rich.font();
        // Both values are parsed before anything is applied.
        EXPECT_THROW(FDm.AjustaRichEdit("Bancos", "Informacao", rich), EConvertError) << c.fundo;
        // Because parsing comes first, neither the palette nor the font shows a partial change.
        EXPECT_EQ(rich.palette(), palette) << c.fundo;
        EXPECT_EQ(rich.font(), font) << c.fundo;
    }
}

// The rich-edit method returns the stored family and size joined by a space.
TEST_F(PreferencesTest, RichEditsAndMemosReturnTheStoredFont) {
    StoreLook("Guia Bancos", "Informacao", Stored(clBlack), Stored(clLime), "DejaVu Sans Mono", "10", "None;I");
    QTextEdit rich;
    // The negative tag marks both controls as themed.
    rich.setProperty("tag", -1);
    QPlainTextEdit memo;
    memo.setProperty("tag", -1);
    const QColor richBase = rich.palette().color(QPalette::Base);
    EXPECT_EQ(FDm.AjustaRichEdit("Bancos", "Informacao", rich), "DejaVu Sans Mono 10");
    EXPECT_EQ(FDm.AjustaRichEdit("Bancos", "Informacao", memo), "DejaVu Sans Mono 10");
    EXPECT_EQ(rich.palette().color(QPalette::Base), richBase);                // themed: its colours stay
    EXPECT_EQ(memo.palette().color(QPalette::Base), ColorToQColor(clBlack));  // a memo takes them anyway
    EXPECT_EQ(memo.palette().color(QPalette::Text), ColorToQColor(clLime));
    for (const QFont& font : {rich.font(), memo.font()}) {
        EXPECT_EQ(font.family(), "DejaVu Sans Mono");
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_TRUE(font.italic());
    }
    // GetEstilo reads the style text back from the control's current font, in StyleText form.
    EXPECT_EQ(TfdmPxo::GetEstilo(rich), "None;I");
    EXPECT_EQ(TfdmPxo::GetEstilo(memo), "None;I");
    // AtualizaFonte builds the same "family size" text from the control's current font.
    EXPECT_EQ(TfdmPxo::AtualizaFonte(rich), "DejaVu Sans Mono 10");

    StoreLook("Guia Vazia", "Informacao", "", "", "", "", "");
    // An empty family and an empty size still join with their space, giving " ".
    EXPECT_EQ(FDm.AjustaRichEdit("Vazia", "Informacao", rich), " ");  // the stored texts, even empty
}

// AjustaObjeto takes the section name as given, with no "Guia " prefix. An unthemed control gets
// colours, font and style, while a control with a non-zero tag is left untouched and the method
// returns "".
TEST_F(PreferencesTest, ObjectStylingLeavesThemedControlsAlone) {
    StoreLook("SQL Interativa", "Visualizacao", Stored(clCream), Stored(clMaroon), "DejaVu Serif", "12", "None;B");
    QTextEdit rich;
    QPlainTextEdit memo;
    EXPECT_EQ(FDm.AjustaObjeto("SQL Interativa", "Visualizacao", rich), "DejaVu Serif 12");
    EXPECT_EQ(FDm.AjustaObjeto("SQL Interativa", "Visualizacao", memo), "DejaVu Serif 12");
    EXPECT_EQ(rich.palette().color(QPalette::Base), ColorToQColor(clCream));
    EXPECT_EQ(memo.palette().color(QPalette::Text), ColorToQColor(clMaroon));
    EXPECT_EQ(TfdmPxo::GetEstilo(rich), "None;B");

    QTextEdit themed;
    themed.setProperty("tag", -2);
    const QFont font = themed.font();
    const QPalette palette = themed.palette();
    EXPECT_EQ(FDm.AjustaObjeto("SQL Interativa", "Visualizacao", themed), "");
    EXPECT_EQ(themed.font(), font);
    EXPECT_EQ(themed.palette(), palette);
}

// "Sintaxe SQL" attaches or detaches the shared highlighter; the stored look holds either way, and
// the highlighter keeps its colours for what it marks.
TEST_F(PreferencesTest, CodeEditorsTakeTheLookWithOrWithoutTheHighlighter) {
    // The section "Comandos" is used as given, since AjustaObjeto adds no prefix.
    StoreLook("Comandos", "Visualizacao", Stored(clInfoBk), Stored(clMaroon), "DejaVu Sans Mono", "14", "None;B;I");
    QsciScintilla editor;
    // The sequence turns the highlighter on, off, on again and then off with an empty value; only
    // "1" attaches it.
    for (const char* syntax : {"1", "0", "1", ""}) {
        FDm.SalvaArquivoCfg("Comandos", "Sintaxe SQL", syntax);
        EXPECT_EQ(FDm.AjustaObjeto("Comandos", "Visualizacao", editor), "DejaVu Sans Mono 14") << syntax;
        const bool highlighted = QString(syntax) == "1";
        // The attached lexer is the one SynSQLSyn instance held by the data module, not a
        // per-editor copy.
        EXPECT_EQ(editor.lexer(), highlighted ? &FDm.SynSQLSyn : nullptr) << syntax;
        const TCodeEditorLook look = EditorLook(editor);
        EXPECT_EQ(look.paper, ColorToQColor(clInfoBk)) << syntax;
        EXPECT_EQ(look.text, ColorToQColor(clMaroon)) << syntax;
        EXPECT_EQ(look.font.family(), "DejaVu Sans Mono") << syntax;
        EXPECT_EQ(look.font.pointSize(), 14) << syntax;
        EXPECT_FALSE(look.font.bold()) << syntax;  // object styling makes the editor's font plain
        EXPECT_FALSE(look.font.italic()) << syntax;
        if (highlighted) {
            // Every lexer style takes the stored paper and size, so highlighted text matches the
            // editor's look.
            for (int style : {int(QsciLexerSQL::Keyword), int(QsciLexerSQL::Identifier), int(QsciLexerSQL::Number)}) {
                EXPECT_EQ(StyleBack(editor, style), ColorToQColor(clInfoBk)) << style;
                EXPECT_EQ(StyleSize(editor, style), 14) << style;
            }
            // Identifiers take the stored text colour, while keywords and numbers keep the
            // highlighter's own clHotLight and clRed.
            EXPECT_EQ(StyleFore(editor, QsciLexerSQL::Identifier), ColorToQColor(clMaroon));
            EXPECT_EQ(StyleFore(editor, QsciLexerSQL::Keyword), ColorToQColor(clHotLight));
            EXPECT_EQ(StyleFore(editor, QsciLexerSQL::Number), ColorToQColor(clRed));
        }
    }
    // A themed editor is skipped by object styling.
    editor.setProperty("tag", -1);
    FDm.SalvaArquivoCfg("Comandos", "Sintaxe SQL", "1");
    EXPECT_EQ(FDm.AjustaObjeto("Comandos", "Visualizacao", editor), "");
    // The editor stays without a lexer even though "Sintaxe SQL" is "1".
    EXPECT_EQ(editor.lexer(), nullptr);
}

// AjustaSynEdit keeps whatever lexer is attached and, unlike object styling, applies the stored
// bold style.
TEST_F(PreferencesTest, TabStylingOfACodeEditorKeepsItsHighlighter) {
    StoreLook("Guia Visoes", "Visualizacao", Stored(clSilver), Stored(clTeal), "DejaVu Serif", "12", "None;B");
    QsciScintilla editor;
    SetEditorHighlighter(editor, &FDm.SynSQLSyn);
    FDm.AjustaSynEdit("Visoes", "Visualizacao", editor);
    EXPECT_EQ(editor.lexer(), &FDm.SynSQLSyn);
    TCodeEditorLook look = EditorLook(editor);
    EXPECT_EQ(look.paper, ColorToQColor(clSilver));
    EXPECT_EQ(look.text, ColorToQColor(clTeal));
    EXPECT_EQ(look.font.pointSize(), 12);
    EXPECT_TRUE(look.font.bold());  // tab styling applies the stored style

    // With tag 1 the paper colour is kept but the font still changes.
    QsciScintilla themed;
    themed.setProperty("tag", 1);
    const QColor paper = EditorLook(themed).paper;
    FDm.AjustaSynEdit("Visoes", "Visualizacao", themed);
    look = EditorLook(themed);
    EXPECT_EQ(look.paper, paper);
    EXPECT_EQ(look.font.family(), "DejaVu Serif");
    // Tab styling never attaches the highlighter itself.
    EXPECT_EQ(themed.lexer(), nullptr);
}

TEST_F(PreferencesTest, OperationOfTheControlsText) {
    QTextEdit rich;
    QPlainTextEdit memo;
    rich.setPlainText("select created_at\nfrom t");
    memo.setPlainText("SELECT 1 FROM RDB$DATABASE;\nDELETE FROM T;");
    // GetOperacao classifies the control's plain text by the same whole-word rules; created_at is
    // no create.
    EXPECT_EQ(TfdmPxo::GetOperacao(rich), "Consulta");
    EXPECT_EQ(TfdmPxo::GetOperacao(memo), "Roteiro");
}
