// The preferences dialog against a preferences file of the test's own: what it reads into its
// controls, what "Salvar" writes back key by key and in which order, the defaults, the pickers, the
// profile files it deletes and what it leaves alone.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "Colors.h"
#include "FormFixture.h"
#include "IniFile.h"
#include "PreferenceTexts.h"
#include "uPreferencias.h"

namespace {

class Preferencias : public FormFixture {
protected:
    void Cfg(const QString& section, const QString& key, const QString& value) {
        TIniFile(FDm.CfgFileName()).WriteString(section, key, value);
    }
    QString Stored(const QString& section, const QString& key) {
        return TIniFile(FDm.CfgFileName()).ReadString(section, key, "(none)");
    }
    // The key lines of one section as the file holds them, in order.
    QStringList SectionLines(const QString& section) {
        QFile file(FDm.CfgFileName());
        if (!file.open(QIODevice::ReadOnly)) return {};  // no file yet
        QStringList lines;
        bool inside = false;
        for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
            line = line.trimmed();
            if (line.startsWith('['))
                inside = line == "[" + section + "]";
            else if (inside && !line.isEmpty())
                lines << line;
        }
        return lines;
    }
    // Every "section/key=value" the file holds, sorted.
    QStringList Everything() {
        const TIniFile ini(FDm.CfgFileName());
        QStringList all;
        for (const QString& section : ini.ReadSections())
            for (const QString& line : ini.ReadSectionValues(section)) all << section + "/" + line;
        all.sort();
        return all;
    }
    TfPreferencias& Open() {
        FDialog = std::make_unique<TfPreferencias>(FDm);
        FDialog->AjustaPreferencias = [this] { ++FApplied; };
        Show(*FDialog);
        return *FDialog;
    }
    TfPreferencias::TTabPage& Tab(const QString& word) {
        for (auto& tab : FDialog->Tabs)
            if (tab.word == word) return tab;
        throw std::logic_error("no tab " + word.toStdString());
    }
    std::unique_ptr<TfPreferencias> FDialog;
    int FApplied = 0;
};

TEST_F(Preferencias, AnEmptyFileShowsTheDefaultsAndSalvarAppliesThem) {
    TfPreferencias& d = Open();
    EXPECT_EQ(d.PageControl->currentIndex(), 0);  // "Gerais" first
    EXPECT_EQ(d.edAspectoMenu->currentText(), "Windows 2K");
    EXPECT_EQ(d.edBordaInterna->currentText(), "Sem relevo");
    EXPECT_EQ(d.edBordaExterna->currentText(), "Nenhuma");
    EXPECT_EQ(d.edAspecto->currentText(), "Transparente");
    EXPECT_EQ(d.edDesabilitarAcesso->currentText(), "");
    EXPECT_EQ(Tab("Tabelas").preview->toPlainText(), " ");  // neither font nor size stored

    Click(d, "btnSalvar");
    EXPECT_EQ(FApplied, 1);
    EXPECT_EQ(FDm.formSaveWindowsLength, "0");
    EXPECT_EQ(FDm.formOpenLastDatabase, "N");
    EXPECT_TRUE(d.isVisible());  // "Salvar" leaves the dialog open
    // What the dialog showed is what the file now says; no look was set, so none is fixed.
    EXPECT_TRUE(Everything().filter(" Fundo=").isEmpty()) << Everything().join(" | ").toStdString();
    EXPECT_EQ(Stored("Barra Menus", "Aspecto"), "Windows 2K");
}

TEST_F(Preferencias, WhatTheFileHoldsIsShownAndWrittenBackUnchanged) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } stored[] = {
        {"Barra Menus", "Aspecto", "Windows XP"},
        {"Barra Ferramentas", "Borda Interna", "Com relevo"},
        {"Barra Ferramentas", "Borda Externa", "Qualquer"},  // not validated: kept as typed
        {"Barra Ferramentas", "Aspecto", "Opaco"},
        {"Janelas", "SaveWindowsLength", "1"},
        {"Janelas", "SaveTreeViewsLength", "1"},
        {"Preferences", "LastAlias", "S"},
        {"Internet", "Site Desenvolvedor", "atualiza.example.com/quarvel"},
        {"Internet", "Desabilitar Acesso", "S"},
        {"Guia Visoes", "Visualizacao Fundo", "65535"},
        {"Guia Visoes", "Visualizacao Fonte", "Courier New"},
        {"Guia Visoes", "Visualizacao Cor", "255"},
        {"Guia Visoes", "Visualizacao Tamanho", "11"},
        {"Guia Visoes", "Visualizacao Estilo", "None;B;U"},
        {"Guia Bancos", "Informacao Fonte", "Courier New"},
        {"Guia Bancos", "Informacao Tamanho", "8"},
        {"Guia Bancos", "Informacao Estilo", "None;I"},
        {"SQL Interativa", "Sintaxe SQL", "1"},
        {"Comandos", "Visualizacao Tamanho", "12"},
        {"Comandos", "Sintaxe SQL", "1"},
    };
    for (const auto& s : stored) Cfg(s.section, s.key, s.value);
    TfPreferencias& d = Open();
    EXPECT_EQ(d.edAspectoMenu->currentText(), "Windows XP");
    EXPECT_EQ(d.edBordaExterna->currentText(), "Qualquer");
    EXPECT_TRUE(d.chkSaveWindowsLength->isChecked());
    EXPECT_TRUE(d.chkOpenLastDatabase->isChecked());
    EXPECT_EQ(d.edSiteDesenvolvedor->text(), "atualiza.example.com/quarvel");
    const QFont visoes = Tab("Visoes").sample->font();
    EXPECT_TRUE(visoes.bold() && visoes.underline() && !visoes.italic());
    EXPECT_EQ(Tab("Visoes").preview->toPlainText(), "Courier New 11");
    EXPECT_EQ(Tab("Bancos").preview->toPlainText(), "Courier New 8");
    EXPECT_TRUE(d.Editors[1].chkSintaxe->isChecked());
    EXPECT_EQ(d.Editors[1].preview->toPlainText(), " 12");

    Click(d, "btnSalvar");
    for (const auto& s : stored) EXPECT_EQ(Stored(s.section, s.key), s.value) << s.section << "/" << s.key;
    EXPECT_EQ(Stored("Guia Bancos", "Informacao Estilo"), "None;I");
}

// "Salvar" writes what the user changed and what the dialog shows where the file says otherwise,
// nothing else. A key the dialog shows as a text (a box, a list, a word) is written whenever the
// file does not hold that text: an absent one the dialog shows as its default, a word it shows
// unticked. A look the user did not touch keeps the file's text, also where the dialog cannot show
// it as such (a system colour shows as the colour it stands for, an absent key as the form's look).
TEST_F(Preferencias, SalvarWritesWhatTheUserChangedAndWhatTheDialogShows) {
    const struct {
        const char* section;
        const char* key;
        const char* stored;  // nullptr: absent
        const char* shown;   // what "Salvar" leaves in the file, untouched
    } texts[] = {
        {"Barra Menus", "Aspecto", nullptr, "Windows 2K"},  // shown, never saved, before
        {"Barra Ferramentas", "Borda Interna", nullptr, "Sem relevo"},
        {"Barra Ferramentas", "Borda Externa", nullptr, "Nenhuma"},
        {"Barra Ferramentas", "Aspecto", "Opaco", "Opaco"},
        {"Janelas", "SaveWindowsLength", "sim", "0"},  // a word that reads as off is shown unticked
        {"Janelas", "SaveTreeViewsLength", nullptr, "0"},
        {"Preferences", "LastAlias", "S", "S"},
        {"Internet", "Site Desenvolvedor", nullptr, nullptr},  // shown empty, as absent
        {"Internet", "Desabilitar Acesso", "S", "S"},
        {"SQL Interativa", "Sintaxe SQL", nullptr, "0"},
        {"Comandos", "Sintaxe SQL", "1", "1"},
    };
    // The looks: system colours, and a group holding its font only.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } looks[] = {
        {"Guia Tabelas", "Visualizacao Fundo", "-16777211"},
        {"Guia Tabelas", "Visualizacao Cor", "-16777208"},
        {"Guia Tabelas", "Visualizacao Fonte", "Courier New"},
        {"Guia Tabelas", "Visualizacao Tamanho", "10"},
        {"Guia Tabelas", "Visualizacao Estilo", "None;B"},
        {"Guia Bancos", "Informacao Fundo", "-16777211"},
        {"Guia Bancos", "Informacao Cor", "-16777208"},
        {"Comandos", "Visualizacao Fundo", "-16777211"},
        {"Comandos", "Visualizacao Cor", "-16777208"},
        {"SQL Interativa", "Visualizacao Fonte", "Courier New"},
        {"Guia Bancos", "Visualizar Info", "S"},
    };
    for (const auto& t : texts)
        if (t.stored) Cfg(t.section, t.key, t.stored);
    for (const auto& l : looks) Cfg(l.section, l.key, l.value);
    QStringList expected;
    for (const auto& t : texts)
        if (t.shown) expected << QString(t.section) + "/" + t.key + "=" + t.shown;
    for (const auto& l : looks) expected << QString(l.section) + "/" + l.key + "=" + l.value;
    expected.sort();

    TfPreferencias& d = Open();
    Click(d, "btnSalvar");
    EXPECT_EQ(Everything(), expected);
    EXPECT_EQ(FApplied, 1);

    // Saved again untouched: nothing moves; a box ticked is written, and ticked back again.
    Click(d, "btnSalvar");
    EXPECT_EQ(Everything(), expected);
    Click(d, "chkOpenLastDatabase");
    Click(d, "btnSalvar");
    EXPECT_EQ(Stored("Preferences", "LastAlias"), "N");
    Click(d, "chkOpenLastDatabase");
    EXPECT_EQ(Everything().filter("LastAlias"), QStringList{"Preferences/LastAlias=N"});
    Click(d, "btnSalvar");
    EXPECT_EQ(Everything(), expected);
}

// Each page's font and background pickers write the keys they set and no other of the group: what
// the file holds beside them (system colours, a font) and what it leaves absent stay as they were.
TEST_F(Preferencias, APickerWritesItsOwnKeysOfTheGroupOnly) {
    struct Group {
        QString section, attribute, stem;
        int tab;  // the node of "Abas"; -1 for an editor family
    };
    QList<Group> groups;
    const char* const words[] = {"Bancos",   "Tabelas", "Visoes",   "Procedimentos", "Geradores", "Gatilhos",
                                 "Excecoes", "Funcoes", "Dominios", "Papeis",        "Sistema"};
    for (int i = 0; i < 11; ++i) {
        const QString attribute = i == 0 ? "Informacao" : "Visualizacao";
        groups.append({"Guia " + QString(words[i]), attribute, QString(words[i]) + attribute, i});
    }
    groups.append({"SQL Interativa", "Visualizacao", "SQLInterativa", -1});
    groups.append({"Comandos", "Visualizacao", "Comandos", -1});
    const QStringList group = {"Fundo", "Fonte", "Cor", "Tamanho", "Estilo"};

    struct Pick {
        const char* button;  // after the stem
        QStringList keys;    // what it sets
        bool families;       // only the editor families have it
    };
    const Pick picks[] = {
        {"Fonte", {"Fonte", "Tamanho", "Estilo"}, false},
        {"Fundo", {"Fundo"}, true},
    };
    // What the file holds: a whole group in system colours, or a group with no colour at all.
    const QList<QMap<QString, QString>> stores = {
        {{"Fundo", "-16777211"},
         {"Fonte", "Courier New"},
         {"Cor", "-16777208"},
         {"Tamanho", "10"},
         {"Estilo", "None;B"}},
        {{"Fonte", "Courier New"}, {"Tamanho", "10"}},
    };
    QFont chosen("DejaVu Sans Mono");
    chosen.setPointSize(13);
    const QColor colour(0x10, 0x20, 0x30);
    const QMap<QString, QString> picked = {{"Fonte", "DejaVu Sans Mono"},
                                           {"Tamanho", "13"},
                                           {"Estilo", "None"},
                                           {"Fundo", QString::number(QColorToColor(colour))}};

    for (const Group& g : groups) {
        for (const Pick& pick : picks) {
            if (pick.families && g.tab >= 0) continue;
            for (const QMap<QString, QString>& stored : stores) {
                const std::string cell =
                    (g.section + " " + pick.button + ", " + QString::number(stored.size()) + " keys stored")
                        .toStdString();
                SCOPED_TRACE(cell);
                QFile::remove(FDm.CfgFileName());
                for (auto it = stored.begin(); it != stored.end(); ++it)
                    Cfg(g.section, g.attribute + " " + it.key(), it.value());
                TfPreferencias& d = Open();
                if (g.tab >= 0) {
                    Choose(d, "PageControl", "tsAbas");
                    QTreeWidgetItem* node = d.tvAbas->topLevelItem(g.tab);
                    QTest::mouseClick(d.tvAbas->viewport(), Qt::LeftButton, {},
                                      d.tvAbas->visualItemRect(node).center());
                } else {
                    Choose(d, "PageControl", "tsEditores");
                }
                FPrompter.fontAnswers = {chosen};
                FPrompter.colorAnswers = {colour};
                Click(d, "btn" + g.stem + pick.button);
                Click(d, "btnSalvar");
                for (const QString& key : group) {
                    const QString expected = pick.keys.contains(key) ? picked.value(key) : stored.value(key, "(none)");
                    EXPECT_EQ(Stored(g.section, g.attribute + " " + key), expected)
                        << cell << ": " << key.toStdString();
                }
                d.close();
            }
        }
    }
}

// What is typed or pasted into a preference reads back from the file: a line break or another
// control character is refused as it comes in.
TEST_F(Preferencias, TextThatWouldNotReadBackIsRefusedAsItComesIn) {
    TfPreferencias& d = Open();
    const QString pasted[] = {"b.example\nc.example", "b.example\r", QString("b") + QChar(0x1b) + "c"};
    for (const QString& text : pasted) {
        Type(d, "edSiteDesenvolvedor", "a.example");
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(d.edSiteDesenvolvedor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.edSiteDesenvolvedor->text(), "a.example") << text.toStdString();
    }
    QGuiApplication::clipboard()->setText("/quarvel");
    QTest::keyClick(d.edSiteDesenvolvedor, Qt::Key_V, Qt::ControlModifier);
    Click(d, "btnSalvar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Stored("Internet", "Site Desenvolvedor"), "a.example/quarvel");
}

// A preferences file the user made read-only is reported as such and left as it is, also for an
// administrator, whose rights would allow replacing it.
TEST_F(Preferencias, AReadOnlyFileIsReportedAndLeftAsItIs) {
    Cfg("Barra Menus", "Aspecto", "Windows XP");
    ASSERT_TRUE(QFile::setPermissions(FDm.CfgFileName(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QFile file(FDm.CfgFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    TfPreferencias& d = Open();
    Click(d, "chkSaveWindowsLength");
    Click(d, "btnSalvar");
    ExpectShownOnce(Prompter::Error, "somente leitura");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_EQ(QFileInfo(FDm.CfgFileName()).permissions() & QFileDevice::WriteOwner, 0);

    // Made writable again, the next "Salvar" writes the change that was refused.
    ASSERT_TRUE(QFile::setPermissions(FDm.CfgFileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Click(d, "btnSalvar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Stored("Janelas", "SaveWindowsLength"), "1");
}

TEST_F(Preferencias, AStyleIsReadFromItsCapitalLettersOnly) {
    const struct {
        const char* style;
        bool bold, italic, underline, strikeOut;
    } cases[] = {
        {"None;B;U", true, false, true, false},
        {"None;b", false, false, false, false},
        {"None;B;I;U;S", true, true, true, true},
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        Cfg("Guia Tabelas", "Visualizacao Estilo", c.style);
        TfPreferencias& d = Open();
        const QFont font = Tab("Tabelas").sample->font();
        EXPECT_EQ(font.bold(), c.bold) << c.style;
        EXPECT_EQ(font.italic(), c.italic) << c.style;
        EXPECT_EQ(font.underline(), c.underline) << c.style;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.style;
        d.close();
    }
}

TEST_F(Preferencias, ATabsDefaultsAreWrittenInTheirOrder) {
    TfPreferencias& d = Open();
    Choose(d, "PageControl", "tsAbas");
    EXPECT_EQ(d.tvAbas->currentItem(), d.tvAbas->topLevelItem(0));  // "Bancos" chosen on arrival
    d.tvAbas->setCurrentItem(d.tvAbas->topLevelItem(1));
    EXPECT_EQ(d.PageOperacoes->currentWidget()->objectName(), "tsTabelas");
    Click(d, "btnDefaultGuiaTabelas");
    EXPECT_EQ(Tab("Tabelas").preview->toPlainText(), "Consolas 9");
    EXPECT_EQ(SectionLines("Guia Tabelas"), QStringList());  // nothing written before "Salvar"
    Click(d, "btnSalvar");
    EXPECT_EQ(SectionLines("Guia Tabelas"),
              QStringList({"Visualizacao Fundo=16777215", "Visualizacao Fonte=Consolas", "Visualizacao Cor=8388608",
                           "Visualizacao Tamanho=9", "Visualizacao Estilo=None"}));
}

TEST_F(Preferencias, TheGroupsDefaults) {
    Cfg("Barra Menus", "Aspecto", "Windows XP");
    Cfg("Barra Ferramentas", "Borda Interna", "Com relevo");
    Cfg("Barra Ferramentas", "Borda Externa", "Com relevo");
    Cfg("Barra Ferramentas", "Aspecto", "Opaco");
    Cfg("Janelas", "SaveWindowsLength", "1");
    Cfg("Janelas", "SaveTreeViewsLength", "1");
    Cfg("Preferences", "LastAlias", "S");
    Cfg("Internet", "Site Desenvolvedor", "x.example.com");
    Cfg("Internet", "Desabilitar Acesso", "S");
    TfPreferencias& d = Open();
    for (const char* button :
         {"btnDefaultBarraMenus", "btnDefaultBarraFerramentas", "btnDefaultJanelas", "btnDefaultInternet"})
        Click(d, button);
    EXPECT_EQ(d.edAspectoMenu->currentText(), "Windows 2K");
    EXPECT_EQ(
        QStringList({d.edBordaInterna->currentText(), d.edBordaExterna->currentText(), d.edAspecto->currentText()}),
        QStringList({"Sem relevo", "Nenhuma", "Transparente"}));
    EXPECT_FALSE(d.chkSaveWindowsLength->isChecked() || d.chkSaveTreeViewsLength->isChecked() ||
                 d.chkOpenLastDatabase->isChecked());
    EXPECT_EQ(d.edSiteDesenvolvedor->text(), PreferenceTexts::DefaultSiteDesenvolvedor());
    EXPECT_EQ(d.edDesabilitarAcesso->currentText(), "N");
    EXPECT_EQ(Stored("Barra Menus", "Aspecto"), "Windows XP");  // nothing written yet
    FPrompter.answers = {Prompter::Yes};                        // the changes given up
    Click(d, "btnSair");
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Descartar as preferências alteradas e não salvas?")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Stored("Barra Menus", "Aspecto"), "Windows XP");  // "Sair" saves nothing
    EXPECT_EQ(FApplied, 0);
}

TEST_F(Preferencias, AnEditorFamilysSyntaxBoxDecidesItsHighlighterAndItsStyle) {
    Cfg("SQL Interativa", "Visualizacao Estilo", "None;B;I");
    Cfg("SQL Interativa", "Sintaxe SQL", "0");
    Cfg("Comandos", "Sintaxe SQL", "1");
    TfPreferencias& d = Open();
    QsciScintilla& interativa = *d.Editors[0].code;
    EXPECT_EQ(interativa.lexer(), nullptr);
    EXPECT_FALSE(interativa.font().bold() || interativa.font().italic());  // plain whatever is stored
    EXPECT_NE(d.Editors[1].code->lexer(), nullptr);
    EXPECT_FALSE(d.Editors[0].chkSintaxe->isChecked());

    Click(d, "chkSintaxeSQLInterativa");
    EXPECT_NE(interativa.lexer(), nullptr);
    const QFont preview = d.Editors[0].preview->font();
    EXPECT_TRUE(preview.bold() && !preview.italic());  // only bold stays beside the highlighter
    Click(d, "btnSalvar");
    EXPECT_EQ(Stored("SQL Interativa", "Sintaxe SQL"), "1");
    EXPECT_EQ(FDm.sintaxeSQLInterativa, "1");
}

TEST_F(Preferencias, ThePickersChangeTheSamplesAndACancelChangesNothing) {
    TfPreferencias& d = Open();
    QFont chosen("DejaVu Sans Mono");
    chosen.setPointSize(14);
    chosen.setBold(true);

    Click(d, "btnVisoesVisualizacaoFonte");  // cancelled: no answer queued
    EXPECT_EQ(Tab("Visoes").preview->toPlainText(), " ");
    FPrompter.fontAnswers = {chosen};
    Click(d, "btnVisoesVisualizacaoFonte");
    EXPECT_EQ(Tab("Visoes").preview->toPlainText(), "DejaVu Sans Mono 14");

    auto& comandos = d.Editors[1];
    FPrompter.colorAnswers = {QColor(0x10, 0x20, 0x30)};
    Click(d, "btnComandosFundo");
    EXPECT_EQ(comandos.code->paper(), QColor(0x10, 0x20, 0x30));
    FPrompter.fontAnswers = {chosen};
    Click(d, "btnComandosFonte");
    EXPECT_EQ(comandos.preview->toPlainText(), "DejaVu Sans Mono 14");
    EXPECT_EQ(comandos.code->font().pointSize(), 14);

    Click(d, "btnSalvar");
    const struct {
        const char* section;
        const char* key;
        QString value;
    } written[] = {
        {"Guia Visoes", "Visualizacao Fonte", "DejaVu Sans Mono"},
        {"Guia Visoes", "Visualizacao Tamanho", "14"},
        {"Guia Visoes", "Visualizacao Estilo", "None;B"},
        {"Comandos", "Visualizacao Fundo", QString::number(QColorToColor(QColor(0x10, 0x20, 0x30)))},
        {"Comandos", "Visualizacao Fonte", "DejaVu Sans Mono"},
        {"Comandos", "Visualizacao Estilo", "None;B"},
    };
    for (const auto& w : written) EXPECT_EQ(Stored(w.section, w.key), w.value) << w.section << "/" << w.key;
}

TEST_F(Preferencias, ForgettingWindowPlacesDeletesTheProfileFilesOnly) {
    QDir().mkpath(FDm.folderPerfis);
    for (const char* name : {"fTabelas.txt", "fConsole.txt", "fTabelas.ini"}) {
        QFile file(FDm.folderPerfis + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Cfg("Janelas", "SaveWindowsLength", "1");
    TfPreferencias& d = Open();
    Click(d, "btnSalvar");  // still remembered: nothing deleted
    EXPECT_EQ(QDir(FDm.folderPerfis).entryList({"*.txt"}, QDir::Files).size(), 2);
    Click(d, "chkSaveWindowsLength");
    Click(d, "btnSalvar");
    EXPECT_EQ(QDir(FDm.folderPerfis).entryList(QDir::Files), QStringList({"fTabelas.ini"}));
}

}  // namespace
