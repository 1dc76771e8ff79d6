// The domain editor's own panel: its lists, a stored type read back as it was declared, the fields a
// type takes while a domain is created, and the CREATE DOMAIN the panel sends; what every kind shares
// is tested on the template.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>

#include "DomainStatements.h"
#include "ObjectEditorFixture.h"
#include "PxoDataType.h"
#include "TypeEntry.h"
#include "ValueEntry.h"
#include "bsComboBox.h"
#include "uDominios.h"

namespace {

class Dominios : public ObjectEditorFixture {
protected:
    TfDominios& OpenDomains(const QString& object = {}) {
        return dynamic_cast<TfDominios&>(Open([](TfdmPxo& dm) { return new TfDominios(dm); }, object));
    }
    TfDominios& Domains() { return dynamic_cast<TfDominios&>(Editor()); }
    QString Text(const QString& field) {
        if (auto* combo = Domains().findChild<QComboBox*>(field)) return combo->currentText();
        return Find<TbsEdit>(Domains(), field)->text();
    }
    QStringList Items(const QString& combo) {
        QStringList items;
        auto* box = Find<QComboBox>(Domains(), combo);
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    // The domain's stored facts as another program reads them.
    QString Stored(const QString& column, const QString& domain) {
        return Observed("select " + column + " from rdb$fields where rdb$field_name = '" + domain + "'");
    }
    void Show(const QString& domain) {
        Domains().pubMetadado = domain;
        Domains().MyFormShow();
    }
    // Leaving the type box as a user does: with Tab, the window active so the focus moves.
    void TypeTheType(const QString& type) {
        Domains().window()->activateWindow();
        QApplication::processEvents();
        Type(Domains(), "edTipoDado", type);
    }
};

const QStringList kFields = {"edTipoDado",  "edTamanho",     "edEscala",    "edSubtipo",   "edSegmento",  "edCharSet",
                             "edOrdenacao", "edValorPadrao", "edRestricao", "edDimensao1", "edDimensao2", "chkNull"};

}  // namespace

TEST_F(Dominios, TextsListsAndAReadOnlyPanel) {
    TfDominios& editor = OpenDomains("D_TEXTO");
    EXPECT_EQ(editor.objectName(), "fDominios");
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Domínios"));
    EXPECT_EQ(editor.HelpContext, 47);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Domínios"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), QString::fromUtf8("Criar Domínio"));
    EXPECT_EQ(Find<QAction>(editor, "btnExcluir")->toolTip(), QString::fromUtf8("Excluir Domínio"));
    EXPECT_EQ(Find<QCheckBox>(editor, "chkNull")->text(), QString::fromUtf8("Não permite NULL"));

    // The type list with the server's own types; the character sets and collations of the server.
    EXPECT_EQ(Items("edTipoDado"), TypeBoxItems(3000000, {.Blob = true}));
    EXPECT_TRUE(Items("edTipoDado").contains("BOOLEAN"));
    EXPECT_TRUE(Items("edCharSet").contains("WIN1252"));
    EXPECT_TRUE(Items("edCharSet").contains("UTF8"));
    EXPECT_TRUE(Items("edOrdenacao").contains("WIN_PTBR"));

    // The asked domain fills the panel, read-only.
    EXPECT_EQ(Name(), "D_TEXTO");
    EXPECT_EQ(Text("edTipoDado"), "VARCHAR");
    EXPECT_EQ(Text("edTamanho"), "10");
    EXPECT_EQ(Text("edCharSet"), "WIN1252");
    EXPECT_EQ(Text("edOrdenacao"), "WIN_PTBR");
    EXPECT_EQ(Text("edDimensao1"), "5");
    EXPECT_EQ(Text("edDimensao2"), "3");
    for (const QString& field : kFields) EXPECT_FALSE(Enabled(field)) << field.toStdString();
}

// Exact numbers read back by the name they were declared with, whatever type keeps them.
TEST_F(Dominios, StoredTypesReadBackAsDeclared) {
    OpenDomains();
    const struct {
        const char* domain;
        const char* type;
        const char* size;
        const char* scale;
    } cases[] = {
        {"D_NUMERICO", "NUMERIC", "18", "2"},
        {"D_DECIMAL", "DECIMAL", "10", "3"},
        {"D_GRANDE", "BIGINT", "8", "0"},
        {"D_DUPLO", "DOUBLE PRECISION", "8", "0"},
        {"D_INTEIRO_ESCALA", "NUMERIC", "9", "2"},  // kept in an INTEGER
        {"D_PEQUENO_ESCALA", "DECIMAL", "4", "1"},  // too
        {"D_DATA", "DATE", "4", "0"},
    };
    for (const auto& c : cases) {
        Show(c.domain);
        EXPECT_EQ(Name(), c.domain);
        EXPECT_EQ(Text("edTipoDado"), c.type) << c.domain;
        EXPECT_EQ(Text("edTamanho"), c.size) << c.domain;
        EXPECT_EQ(Text("edEscala"), c.scale) << c.domain;
        EXPECT_EQ(Text("edDimensao1"), "") << c.domain;
    }

    // Clauses come back as the catalog keeps their source.
    Show("D_SIGLA");
    EXPECT_EQ(Text("edTipoDado"), "CHAR");
    EXPECT_EQ(Text("edCharSet"), "UTF8");
    EXPECT_EQ(Text("edOrdenacao"), "UTF8");
    EXPECT_EQ(Text("edValorPadrao"), "DEFAULT 'SP'");
    EXPECT_EQ(Text("edRestricao"), "CHECK (VALUE = UPPER(VALUE))");
    EXPECT_TRUE(Find<QCheckBox>(Domains(), "chkNull")->isChecked());
    Show("D_MEMO");
    EXPECT_EQ(Text("edTipoDado"), "BLOB");
    EXPECT_EQ(Text("edSubtipo"), "1");
    EXPECT_EQ(Text("edSegmento"), "80");
    EXPECT_FALSE(Find<QCheckBox>(Domains(), "chkNull")->isChecked());
}

TEST_F(Dominios, TheTypeBoxEnablesTheFieldsItTakes) {
    const QStringList numeric = {"edTamanho", "edEscala", "edDimensao1", "edDimensao2"};
    const QStringList text = {"edTamanho", "edCharSet", "edOrdenacao", "edDimensao1", "edDimensao2"};
    const QStringList blob = {"edSubtipo", "edSegmento"};
    const QStringList other = {"edDimensao1", "edDimensao2"};
    const struct {
        const char* type;
        QStringList enabled;  // of the type-dependent fields; the others disabled
        const char* focus;
    } cases[] = {
        {"BLOB", blob, "edSubtipo"},    {"INTEGER", other, "edValorPadrao"}, {"numeric", numeric, "edTamanho"},
        {"VARCHAR", text, "edTamanho"}, {"DECIMAL", numeric, "edTamanho"},   {"DOUBLE", other, "edValorPadrao"},
    };
    const QStringList dependent = {"edTamanho", "edEscala",    "edSubtipo",   "edSegmento",
                                   "edCharSet", "edOrdenacao", "edDimensao1", "edDimensao2"};
    TfDominios& editor = OpenDomains();
    for (const auto& c : cases) {
        Click(editor, "btnCriar");
        TypeTheType(c.type);
        for (const QString& field : dependent)
            EXPECT_EQ(Enabled(field), c.enabled.contains(field)) << c.type << " " << field.toStdString();
        // The fields no type depends on stay as create mode left them.
        for (const char* field : {"edNome", "edTipoDado", "edValorPadrao", "edRestricao", "chkNull"})
            EXPECT_TRUE(Enabled(field)) << c.type << " " << field;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.type;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.type;
        Click(editor, "btnCancelar");
    }

    // Only while a domain is created.
    Click(editor, "btnCriar");
    editor.operacao = TOperacao::Browse;
    TypeTheType("BLOB");
    EXPECT_TRUE(Enabled("edTamanho"));
}

TEST_F(Dominios, CreatesFromThePanelAndDrops) {
    TfDominios& editor = OpenDomains("CLIENTE");
    Click(editor, "btnCriar");
    // The panel's defaults.
    EXPECT_EQ(Text("edTipoDado"), "CHAR");
    EXPECT_EQ(Text("edTamanho"), "15");
    EXPECT_EQ(Text("edEscala"), "0");
    EXPECT_EQ(Text("edSubtipo"), "0");
    EXPECT_EQ(Text("edSegmento"), "0");
    EXPECT_EQ(Text("edCharSet"), "WIN1252");
    EXPECT_EQ(Text("edOrdenacao"), "WIN_PTBR");
    EXPECT_EQ(Text("edValorPadrao") + Text("edRestricao") + Text("edDimensao1") + Text("edDimensao2"), "");
    EXPECT_FALSE(Find<QCheckBox>(editor, "chkNull")->isChecked());

    // VARCHAR(10)[5,3] CHARACTER SET WIN1252 COLLATE WIN_PTBR, the defaults kept.
    Type(editor, "edNome", "d");
    TypeTheType("VARCHAR");
    Type(editor, "edTamanho", "10");
    Type(editor, "edDimensao1", "5");
    Type(editor, "edDimensao2", "3");
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Domínio D criado!"));
    EXPECT_EQ(Stored("RDB$FIELD_TYPE", "D"), "37");
    EXPECT_EQ(Stored("RDB$FIELD_LENGTH", "D"), "10");
    EXPECT_EQ(Stored("RDB$DIMENSIONS", "D"), "2");
    EXPECT_EQ(Observed("select cs.rdb$character_set_name || '/' || co.rdb$collation_name from rdb$fields f"
                       " join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id"
                       " join rdb$collations co on co.rdb$character_set_id = f.rdb$character_set_id"
                       " and co.rdb$collation_id = f.rdb$collation_id where f.rdb$field_name = 'D'")
                  .remove(' '),
              "WIN1252/WIN_PTBR");
    // Shown as the list's current domain, read back from the catalog.
    EXPECT_EQ(Current(), "D");
    EXPECT_EQ(Text("edTipoDado"), "VARCHAR");
    EXPECT_EQ(Text("edDimensao1") + "," + Text("edDimensao2"), "5,3");

    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, QString::fromUtf8("Eliminar o domínio D?"));
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Domínio D eliminado!"));
    EXPECT_EQ(Stored("RDB$FIELD_TYPE", "D"), "<none>");
}

// The panel shows what was sent: DOUBLE written out, and a NONE character set's collation NONE.
TEST_F(Dominios, TheCreateRewritesDoubleAndTheCollationOfNone) {
    TfDominios& editor = OpenDomains();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "CLIENTE");  // exists: refused, the panel kept as sent
    TypeTheType("DOUBLE");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Error, "CLIENTE");
    EXPECT_EQ(Text("edTipoDado"), "DOUBLE PRECISION");
    Type(editor, "edNome", "D_REAL");
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(Stored("RDB$FIELD_TYPE", "D_REAL"), "27");

    Click(editor, "btnCriar");
    Type(editor, "edNome", "D_BRUTO");
    Type(editor, "edCharSet", "none");
    ASSERT_EQ(Text("edOrdenacao"), "");  // a collation of another set emptied as the set changes
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(Stored("RDB$CHARACTER_SET_ID", "D_BRUTO"), "0");
    EXPECT_EQ(Text("edOrdenacao"), "NONE");  // read back
}

// A default and a check typed as the editor shows a domain's, with their keywords, or without them,
// make the same domain; a text default typed bare is quoted once, and one that is no value of the type
// (unquoted, or a constant the server makes none of the type from) is refused before anything is sent.
TEST_F(Dominios, ADefaultAndACheckWithOrWithoutTheirKeywords) {
    TfDominios& editor = OpenDomains("D_SIGLA");
    const QString shownDefault = Text("edValorPadrao"), shownCheck = Text("edRestricao");
    EXPECT_EQ(shownDefault, "DEFAULT 'SP'");
    const struct {
        const char* domain;
        QString defaultValue, check;
    } cases[] = {
        {"D_COPIA", shownDefault, shownCheck},
        {"D_NU", "SP", "VALUE = UPPER(VALUE)"},
        {"D_ASPAS", "'SP'", "check (VALUE = UPPER(VALUE))"},
    };
    for (const auto& c : cases) {
        Click(editor, "btnCriar");
        Type(editor, "edNome", c.domain);
        TypeTheType("CHAR");
        Type(editor, "edTamanho", "2");
        Type(editor, "edValorPadrao", c.defaultValue);
        Type(editor, "edRestricao", c.check);
        Click(editor, "btnConfirmar");
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
        EXPECT_EQ(Stored("rdb$default_source", c.domain), "DEFAULT 'SP'") << c.domain;
        EXPECT_EQ(Stored("rdb$validation_source", c.domain).toUpper(), "CHECK (VALUE = UPPER(VALUE))") << c.domain;
    }
    Click(editor, "btnCriar");
    Type(editor, "edNome", "D_NUMERO");
    TypeTheType("INTEGER");
    Type(editor, "edValorPadrao", "um");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"Valor Padrão\" deve conter um número"));
    EXPECT_EQ(Stored("rdb$field_type", "D_NUMERO"), "<none>");
    // A constant the server would take into the domain and refuse at every insert relying on it.
    Type(editor, "edNome", "D_DIA");
    TypeTheType("DATE");
    Type(editor, "edValorPadrao", "31/02/2024");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom,
                    QString::fromUtf8("O campo \"Valor Padrão\" deve conter um valor do tipo DATE!\n\n"
                                      "conversion error from string \"31/02/2024\""));
    EXPECT_EQ(Stored("rdb$field_type", "D_DIA"), "<none>");
    EXPECT_EQ(Text("edValorPadrao"), "31/02/2024");  // kept for a correction
}

// A default typed into the domain editor is written as the user means it over every type of its list:
// a context variable (each of them across the types, with its precision where it takes one), NULL, a
// number, a literal bare (quoted once) or already quoted, an empty text. The server keeps what was
// meant; read back, the editor shows it as the server wrote it, and that text typed again means the same.
TEST_F(Dominios, ADefaultTypedIsWrittenAsTheUserMeansItInEveryType) {
    TfDominios& editor = OpenDomains();
    enum class Family { Quoted, Number, Boolean };
    const QMap<QString, std::pair<Family, QString>> families = {
        {"CHAR", {Family::Quoted, "it's"}},     {"VARCHAR", {Family::Quoted, "it's"}},
        {"BLOB", {Family::Quoted, "it's"}},     {"DATE", {Family::Quoted, "2024-01-31"}},
        {"TIME", {Family::Quoted, "10:20:30"}}, {"TIMESTAMP", {Family::Quoted, "2024-01-31 10:20:30"}},
        {"SMALLINT", {Family::Number, "7"}},    {"INTEGER", {Family::Number, "7"}},
        {"BIGINT", {Family::Number, "7"}},      {"FLOAT", {Family::Number, "7"}},
        {"DOUBLE", {Family::Number, "7"}},      {"NUMERIC", {Family::Number, "7"}},
        {"DECIMAL", {Family::Number, "7"}},     {"BOOLEAN", {Family::Boolean, "false"}},
    };
    QList<TContextVariable> withPrecision;
    for (const TContextVariable& v : ContextVariables())
        if (v.Precision) withPrecision << v;
    const QStringList types = Items("edTipoDado");
    ASSERT_GE(types.size(), ContextVariables().size());  // each variable in some type
    int made = 0;
    for (qsizetype t = 0; t < types.size(); ++t) {
        const QString& type = types[t];
        ASSERT_TRUE(families.contains(type)) << "a type of the list this test does not know: " << type.toStdString();
        const auto [family, bare] = families[type];
        const bool quotes = family == Family::Quoted;
        const QString quoted = "'" + QString(bare).replace("'", "''") + "'";
        const TContextVariable& variable = ContextVariables()[t % ContextVariables().size()];
        const TContextVariable& precise = withPrecision[t % withPrecision.size()];
        // A constant the server makes no value of the type from: it would take it into the domain and
        // refuse every insert relying on it.
        const QString noValue = "\"Valor Padrão\" deve conter um valor do tipo";
        const bool text = type == "CHAR" || type == "VARCHAR" || type == "BLOB";
        struct Cell {
            QString typed, meant;  // meant: what follows DEFAULT; none when refused
            QString refusal = {};  // words of the message then
        };
        const Cell minus = family == Family::Boolean ? Cell{"-1.5", {}, "\"Valor Padrão\" deve conter TRUE, FALSE"}
                           : quotes && !text         ? Cell{"-1.5", {}, noValue}
                                                     : Cell{"-1.5", quotes ? "'-1.5'" : "-1.5"};
        const Cell cells[] = {
            {variable.Name.toLower(), variable.Name.toLower()},
            {precise.Name + "(" + QString::number(precise.MostDigits) + ")",
             precise.Name + "(" + QString::number(precise.MostDigits) + ")"},
            {"NULL", "NULL"},
            minus,
            {bare, quotes ? quoted : bare},
            {quoted, quoted},
            text ? Cell{"''", "''"} : Cell{"''", {}, noValue},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE((type + " × " + c.typed).toStdString());
            const QString domain = QString("D_PADRAO_%1").arg(++made);
            Click(editor, "btnCriar");
            Type(editor, "edNome", domain);
            TypeTheType(type);
            Type(editor, "edValorPadrao", c.typed);
            Click(editor, "btnConfirmar");
            if (c.meant.isEmpty()) {
                ExpectShownOnce(Prompter::Custom, c.refusal);
                EXPECT_EQ(Stored("rdb$field_type", domain), "<none>");
                Click(editor, "btnCancelar");
                continue;
            }
            EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
            EXPECT_EQ(Stored("rdb$default_source", domain), "DEFAULT " + c.meant);
            // Read back as the list's current domain.
            ASSERT_EQ(Current(), domain);
            const QString shown = Text("edValorPadrao");
            EXPECT_EQ(shown, "DEFAULT " + c.meant);
            EXPECT_EQ(DefaultSql(KindOfKeyword(type), shown), c.meant);
        }
    }
}
