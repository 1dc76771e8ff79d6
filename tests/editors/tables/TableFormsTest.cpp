// The create-table and recreate-table forms driven as a user drives them, docked offscreen on a
// fixture database: the column editor and its list, the DDL page, the script run in the shared
// transaction and the tables it leaves, read back through the catalog.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

#include "EditorFixture.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "bsStatusBar.h"
#include "uCriaTabela.h"
#include "uRecriaTabela.h"
#include "uTabelas.h"

namespace {

const QString NAO = QString::fromUtf8("NÃO");
const QString kCreated = QString::fromUtf8(" Tabela criada!");
const QString kRecreated = QString::fromUtf8(" Tabela recriada!");
const QString kRefused = QString::fromUtf8(" Instrução rejeitada!");

const QStringList kReferenced = {
    "create domain D_NOME varchar(20) character set UTF8 default 'sem nome'",
    "create table R (X integer not null primary key, Y integer not null, unique (X, Y))",
};

class TableForms : public EditorDatabase {
protected:
    TfCriaTabela& Create() {
        auto* f = new TfCriaTabela;
        Dock(*f);
        return *f;
    }
    // The recreate form as the table editor opens it, over the editor docked on the table with its
    // rows shown.
    TfRecriaTabela& Recreate(const QString& table) {
        auto* editor = new TfTabelas;
        editor->pubMetadado = table;
        Dock(*editor);
        editor->btnAbrirClick();
        Click(*editor, "btnRecriar");
        EXPECT_FALSE(editor->PxoDataSet.Active());
        return *editor->fRecriaTabela;
    }
    // A column as a user adds it: the name, the type (leaving it brings the type's fields), the other
    // fields in the order given, then "Inserir coluna na Lista".
    void Add(TColumnListForm& f, const QString& name, const QString& type,
             const QList<QPair<QString, QString>>& fields = {}) {
        Type(f, "edColuna", name);
        Type(f, "edTipoDado", type);
        for (const auto& [field, text] : fields) Type(f, field, text);
        Click(f, "btnInserirLista");
    }
    static QStringList Cells(const TColumnListForm& f, int row) {
        QStringList cells;
        for (int col = 1; col <= TColumnListForm::kCells; ++col) cells << f.Grid->Cells(col, row);
        return cells;
    }
    static QList<QStringList> List(const TColumnListForm& f) {
        QList<QStringList> rows;
        for (int row = 1; row < f.Grid->RowCount(); ++row) rows << Cells(f, row);
        return rows;
    }
    static QString Outcome(TColumnListForm& f) { return f.StatusBar->Panels()[2].Text(); }
    // An item picked from the combo's list with the mouse: its arrow opens the list, a click on the
    // item chooses it and closes the list; the focus stays in the combo.
    static QRect ArrowOf(TbsComboBox& combo) {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = true;
        return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
    }
    static void PickWithMouse(TbsComboBox& combo, const QString& item) {
        QTest::mouseClick(&combo, Qt::LeftButton, {}, ArrowOf(combo).center());
        QAbstractItemView* list = combo.view();
        ASSERT_TRUE(list->isVisible()) << "the list of " << combo.objectName().toStdString() << " did not open";
        const QModelIndex index = list->model()->index(combo.findText(item), 0);
        ASSERT_TRUE(index.isValid()) << item.toStdString();
        list->scrollTo(index);
        // A release that soon after the opening click would be taken for the end of that click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        ASSERT_FALSE(list->isVisible());
    }
    // A column of the table as the catalog holds it: type, length, null flag, default, character set,
    // collation.
    QString Column(const QString& table, const QString& column) {
        return Observed(
            "select f.rdb$field_type || '/' || coalesce(f.rdb$character_length, f.rdb$field_length)"
            " || '/' || coalesce(r.rdb$null_flag, 0) || '/' || coalesce(r.rdb$default_source, '')"
            " || '/' || coalesce(trim(c.rdb$character_set_name), '')"
            " || '/' || coalesce(trim(o.rdb$collation_name), '')"
            " from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source"
            " left join rdb$character_sets c on c.rdb$character_set_id = f.rdb$character_set_id"
            " left join rdb$collations o on o.rdb$character_set_id = f.rdb$character_set_id"
            " and o.rdb$collation_id = coalesce(r.rdb$collation_id, f.rdb$collation_id)"
            " where r.rdb$relation_name = '" +
            table + "' and r.rdb$field_name = '" + column + "'");
    }
    QString Constraints(const QString& table) {
        return Observed(
            "select list(trim(rdb$constraint_type), ',') from (select rdb$constraint_type from"
            " rdb$relation_constraints where rdb$relation_name = '" +
            table + "' and rdb$constraint_type <> 'NOT NULL' order by rdb$constraint_type)");
    }
};

}  // namespace

TEST_P(TableForms, AKeyAndATextColumnMakeTheTable) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    EXPECT_EQ(f.StaticText->text(), "Criar Tabela");
    EXPECT_EQ(f.StatusBar->Panels()[0].Text(), " Banco Corrente: editor.fdb");
    EXPECT_EQ(f.focusWidget(), f.edTabela);
    EXPECT_EQ(f.edTipoDado->currentText(), "CHAR");
    EXPECT_GE(f.edTipoDado->findText("D_NOME"), f.edTipoDado->findText("COMPUTED BY"));  // domains after the types
    Type(f, "edTabela", "t");
    Add(f, "ID", "INTEGER", {{"edChavePrimaria", "SIM"}});
    Add(f, "NOME", "VARCHAR", {{"edTamanho", "60"}, {"edCharSet", "WIN1252"}, {"edOrdenacao", "WIN_PTBR"}});
    EXPECT_EQ(List(f),
              QList<QStringList>({{"ID", "INTEGER", "", "", "SIM", NAO, "", "SIM", "", "", "", ""},
                                  {"NOME", "VARCHAR(60)", "WIN1252", "WIN_PTBR", NAO, "SIM", "", NAO, "", "", "", ""},
                                  QStringList(12)}));
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Confirma a criação da tabela?")});
    EXPECT_EQ(FPrompter.messages[0].defaultButton, Prompter::Yes);
    EXPECT_EQ(f.DDLLines(), QStringList({"create table T (", "ID INTEGER not null, ",
                                         "NOME VARCHAR(60) character set WIN1252 collate WIN_PTBR ", ");",
                                         "alter table T add primary key (ID);", "commit work;"}));
    EXPECT_EQ(f.PageControl->currentWidget(), f.tabDDL);
    EXPECT_EQ(Outcome(f), kCreated);
    EXPECT_EQ(Constraints("T"), "PRIMARY KEY");
    EXPECT_EQ(Column("T", "NOME"), "37/60/0//WIN1252/WIN_PTBR");
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>({TMetadataKind::Tabelas}));
    EXPECT_TRUE(FDm.MetadadosTabelasAlterados);
    EXPECT_FALSE(FDm.PxoTransaction.Active());
    // Done: an empty list and an idle editor until "Criar Tabela".
    EXPECT_EQ(List(f), QList<QStringList>({QStringList(12)}));
    EXPECT_FALSE(f.btnConfirmar->isEnabled());
    EXPECT_FALSE(f.edTabela->isEnabled());
    EXPECT_GE(f.edTabelaFK->findText("T"), 0);  // the new table can be referred to
    Click(f, "btnCriarTabela");
    EXPECT_TRUE(f.btnConfirmar->isEnabled());
    EXPECT_EQ(f.edTabela->text(), "");
    EXPECT_EQ(f.DDLLines(), QStringList());
    EXPECT_EQ(Outcome(f), "");
}

// Every cell is filled on its own: a default holding ";" stays in its cell. Text and date defaults
// are quoted, numbers bare; a name that is no plain name is quoted; arrays keep their bounds and a
// computed column its expression; a table without a key column gets no key statement;
// references to one table make one foreign key, and a unique column that refers to a table no unique clause.
TEST_P(TableForms, DefaultsReferencesAndATableWithoutKey) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    Type(f, "edTabela", "SEM_CHAVE");
    Add(f, "A", "INTEGER", {{"edValorPadrao", "7"}, {"edTabelaFK", "R"}});
    EXPECT_EQ(f.Grid->Cells(12, 1), "X");  // the referenced table's first column
    Add(f, "B", "INTEGER", {{"edUnico", "SIM"}, {"edTabelaFK", "R"}, {"edColunaFK", "Y"}});
    Add(f, "NOTA", "VARCHAR", {{"edTamanho", "10"}, {"edValorPadrao", "a;b"}, {"edUnico", "SIM"}});
    Add(f, "DIA UTIL", "DATE", {{"edValorPadrao", "2024-01-01"}});
    Add(f, "N", "D_NOME");
    Add(f, "M", "SMALLINT", {{"edDimensao1", "2"}, {"edDimensao2", "0:3"}});
    Add(f, "DOBRO", "COMPUTED BY", {{"edComputedBy", "A * 2"}});
    EXPECT_EQ(Cells(f, 3),
              QStringList({"NOTA", "VARCHAR(10)", "WIN1252", "WIN_PTBR", NAO, NAO, "a;b", "SIM", "", "", "", ""}));
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    EXPECT_EQ(f.DDLLines(),
              QStringList({"create table SEM_CHAVE (", "A INTEGER default 7, ", "B INTEGER not null, ",
                           "NOTA VARCHAR(10) character set WIN1252 default 'a;b' not null collate WIN_PTBR, ",
                           "\"DIA UTIL\" DATE default '2024-01-01', ", "N D_NOME, ", "M SMALLINT[2,0:3], ",
                           "DOBRO computed by (A * 2), ", "unique (NOTA) ", ");",
                           "alter table SEM_CHAVE add foreign key (A,B) references R(X,Y);", "commit work;"}));
    EXPECT_EQ(Outcome(f), kCreated);
    EXPECT_EQ(Constraints("SEM_CHAVE"), "FOREIGN KEY,UNIQUE");
    EXPECT_EQ(Column("SEM_CHAVE", "NOTA"), "37/10/1/default 'a;b'/WIN1252/WIN_PTBR");
    EXPECT_EQ(Column("SEM_CHAVE", "DIA UTIL"), "12/4/0/default '2024-01-01'//");
    EXPECT_EQ(Column("SEM_CHAVE", "A"), "8/4/0/default 7//");
    EXPECT_EQ(Observed("select list(d.rdb$lower_bound || ':' || d.rdb$upper_bound) from (select * from"
                       " rdb$field_dimensions order by rdb$dimension) d join rdb$relation_fields r on"
                       " r.rdb$field_source = d.rdb$field_name where r.rdb$relation_name = 'SEM_CHAVE' and"
                       " r.rdb$field_name = 'M'"),
              "1:2,0:3");
    EXPECT_EQ(Observed("select f.rdb$computed_source from rdb$fields f join rdb$relation_fields r on"
                       " r.rdb$field_source = f.rdb$field_name where r.rdb$relation_name = 'SEM_CHAVE' and"
                       " r.rdb$field_name = 'DOBRO'"),
              "(A * 2)");
}

// A refused script is rolled back whole; the list stays for a correction and a new confirmation.
TEST_P(TableForms, ARefusedCreationKeepsTheList) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    Type(f, "edTabela", "R");
    Add(f, "ID", "INTEGER", {{"edChavePrimaria", "SIM"}});
    const QList<QStringList> list = List(f);
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    ASSERT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_EQ(FPrompter.messages[1].kind, Prompter::Error);
    EXPECT_EQ(Outcome(f), kRefused);
    EXPECT_EQ(List(f), list);
    EXPECT_TRUE(f.btnConfirmar->isEnabled());
    EXPECT_EQ(Observed("select count(*) from rdb$relation_fields where rdb$relation_name = 'R'"), "2");
    EXPECT_EQ(FMain.reloaded.size(), 1);
    EXPECT_FALSE(FDm.PxoTransaction.Active());

    Type(f, "edTabela", "R2");
    FPrompter.answers = {Prompter::Yes};
    Shown();
    Click(f, "btnConfirmar");
    EXPECT_EQ(Outcome(f), kCreated);
    EXPECT_EQ(Constraints("R2"), "PRIMARY KEY");
}

TEST_P(TableForms, QuestionsAndMessagesStopBeforeAnythingRuns) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    Add(f, "ID", "INTEGER");
    Click(f, "btnConfirmar");
    EXPECT_EQ(FPrompter.texts(), QStringList{"O campo \"Nome\" deve conter valor!"});
    EXPECT_TRUE(f.edTabela->hasFocus());
    Type(f, "edTabela", "NOVA");
    FPrompter.answers = {Prompter::No};
    Shown();
    Click(f, "btnConfirmar");
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Confirma a criação da tabela?")});
    EXPECT_EQ(f.DDLLines(), QStringList());
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    Choose(f, "PageControl", "tabDDL");
    Click(f, "btnImprimir");
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Não há dados para impressão!")});
    f.RichEdit->setPlainText("create table X (A integer);\ncommit work;");
    Click(f, "btnImprimir");
    ASSERT_EQ(FPrompter.printJobs.size(), 1u);
    EXPECT_TRUE(FPrompter.printJobs[0].text.contains("create table X (A integer);"));
    // "Cancelar" empties the editor and the list and leaves the editor idle.
    Click(f, "btnCancelar");
    EXPECT_EQ(List(f), QList<QStringList>({QStringList(12)}));
    EXPECT_FALSE(f.edColuna->isEnabled());
    EXPECT_FALSE(f.btnInserirLista->isEnabled());
}

// Leaving the type enables the fields it uses, empties a character set and collation it cannot
// have, and focuses its first field.
TEST_P(TableForms, TheTypeChoosesTheFields) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    const QList<QWidget*> fields = {f.edTamanho,   f.edEscala,        f.edSubtipo,   f.edSegmento,    f.edCharSet,
                                    f.edOrdenacao, f.edChavePrimaria, f.edNulo,      f.edValorPadrao, f.edUnico,
                                    f.edTabelaFK,  f.edColunaFK,      f.edComputedBy};
    const struct {
        const char* type;
        const char* enabled;  // one letter per field above
        QWidget* focus;
        const char* charSet;
    } cases[] = {
        {"COMPUTED BY", "............x", f.edComputedBy, ""}, {"NUMERIC", "xx....xxxxxx.", f.edTamanho, ""},
        {"BLOB", "..xx.........", f.edSubtipo, ""},           {"VARCHAR", "x...xxxxxxxx.", f.edTamanho, "WIN1252"},
        {"CHAR", "x...xxxxxxxx.", f.edTamanho, "WIN1252"},    {"TIMESTAMP", "......xxxxxx.", f.edChavePrimaria, ""},
        {"D_NOME", "......xxxxxx.", f.edChavePrimaria, ""},
    };
    for (const auto& c : cases) {
        Type(f, "edTipoDado", c.type);
        QString enabled;
        for (QWidget* w : fields) enabled += w->isEnabled() ? 'x' : '.';
        EXPECT_EQ(enabled, c.enabled) << c.type;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.type;
        EXPECT_EQ(f.edCharSet->currentText(), c.charSet) << c.type;
        EXPECT_EQ(f.edOrdenacao->currentText(), QString(*c.charSet ? "WIN_PTBR" : "")) << c.type;
    }
    // A key column is not null and unique, and has no dimensions; choosing no key gives them back.
    Type(f, "edTipoDado", "INTEGER");
    Type(f, "edChavePrimaria", "SIM");
    EXPECT_EQ(f.edNulo->currentText(), NAO);
    EXPECT_EQ(f.edUnico->currentText(), "SIM");
    EXPECT_FALSE(f.edNulo->isEnabled() || f.edUnico->isEnabled() || f.edDimensao1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.edValorPadrao);
    Type(f, "edChavePrimaria", NAO);
    EXPECT_EQ(f.edNulo->currentText(), "SIM");
    EXPECT_TRUE(f.edNulo->isEnabled() && f.edUnico->isEnabled() && f.edDimensao2->isEnabled());
    // A referenced table lists its columns; a name that is no table lists none, and says nothing.
    Type(f, "edTabelaFK", "R");
    EXPECT_EQ(f.edColunaFK->count(), 2);
    EXPECT_EQ(f.edColunaFK->currentText(), "X");
    Type(f, "edTabelaFK", "NADA");
    EXPECT_EQ(f.edColunaFK->count(), 0);
    EXPECT_EQ(f.edColunaFK->currentText(), "");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

// The fields follow each pick of the type at once, before the type box is left: a text type gets its
// size and the starting character set, any other type none; the column then goes to the list as
// picked.
TEST_P(TableForms, TheFieldsFollowEachPickOfTheType) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    Type(f, "edColuna", "A");
    const struct {
        const char* type;
        bool size, scale;
        const char* charSet;
        const char* collation;
    } cases[] = {
        {"INTEGER", false, false, "", ""}, {"VARCHAR", true, false, "WIN1252", "WIN_PTBR"},
        {"NUMERIC", true, true, "", ""},   {"CHAR", true, false, "WIN1252", "WIN_PTBR"},
        {"BLOB", false, false, "", ""},    {"D_NOME", false, false, "", ""},
        {"INTEGER", false, false, "", ""},
    };
    // Offscreen, the first list a window opens takes the focus from its box once: a list opened and
    // closed first, and a click back into the box, leave the picks below all that the box sees.
    const QRect arrow = ArrowOf(*f.edTipoDado);
    QTest::mouseClick(f.edTipoDado, Qt::LeftButton, {}, arrow.center());
    QTest::keyClick(f.edTipoDado->view(), Qt::Key_Escape);
    f.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    QTest::mouseClick(f.edTipoDado->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(f.edTipoDado->hasFocus());
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PickWithMouse(*f.edTipoDado, c.type));
        EXPECT_TRUE(f.edTipoDado->hasFocus()) << c.type;
        EXPECT_EQ(f.edTamanho->isEnabled(), c.size) << c.type;
        EXPECT_EQ(f.edEscala->isEnabled(), c.scale) << c.type;
        EXPECT_EQ(f.edCharSet->isEnabled(), *c.charSet != 0) << c.type;
        EXPECT_EQ(f.edCharSet->currentText(), c.charSet) << c.type;
        EXPECT_EQ(f.edOrdenacao->currentText(), c.collation) << c.type;
    }
    Click(f, "btnInserirLista");
    EXPECT_EQ(Cells(f, 1), QStringList({"A", "INTEGER", "", "", NAO, "SIM", "", NAO, "", "", "", ""}));
}

// "Confirmar" with an empty list says so, and nothing is asked or sent; on both forms.
TEST_P(TableForms, AnEmptyListIsRefusedBeforeAnythingIsSent) {
    Build({"create table T (ID integer not null primary key)"}, {"insert into T values (1)"});
    const QString refused = QString::fromUtf8("Não há colunas na lista!");
    TfCriaTabela& create = Create();
    Type(create, "edTabela", "PRODUTO");
    Click(create, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, refused);
    EXPECT_EQ(QApplication::focusWidget(), create.edColuna);
    EXPECT_EQ(create.DDLLines(), QStringList());
    EXPECT_EQ(Outcome(create), "");

    TfRecriaTabela& recreate = Recreate("T");
    recreate.GridSelectCell(1);
    Click(recreate, "btnDelete");
    Click(recreate, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, refused);
    EXPECT_EQ(recreate.DDLLines(), QStringList());
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'PRODUTO'"), "0");
    EXPECT_EQ(Observed("select count(*) from T"), "1");
    EXPECT_FALSE(FDm.PxoTransaction.Active());
}

// Sizes, scales, segments and dimensions are numbers, and a default written unquoted is one value:
// a field that is not is named and focused, and the column stays out of the list. What passes makes
// a table the server takes.
TEST_P(TableForms, TheEditorsNumbersAreCheckedBeforeTheColumnIsListed) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    Type(f, "edTabela", "CHECADA");
    const QString quotes = "a'b\"c";
    const struct {
        const char* type;
        const char* field;
        QString text;
        const char* refusal;  // words of the message; none when the column is listed
    } cases[] = {
        {"VARCHAR", "edTamanho", "10) , X integer, Y varchar(5", "\"Tamanho\""},
        {"VARCHAR", "edTamanho", "0", "\"Tamanho\""},
        {"NUMERIC", "edTamanho", "9,2", "\"Tamanho\""},
        {"NUMERIC", "edEscala", quotes, "\"Escala\""},
        {"BLOB", "edSegmento", "80 x", "\"Segmento\""},
        {"INTEGER", "edDimensao1", quotes, "\"(Dimensão 1)\""},
        {"INTEGER", "edDimensao2", "1:x", "\"(Dimensão 2)\""},
        {"INTEGER", "edValorPadrao", quotes, "\"Valor Padrão\" deve conter um número"},
        {"INTEGER", "edValorPadrao", "1,5", "\"Valor Padrão\" deve conter um número"},
        {"D_NOME", "edValorPadrao", "'x' not null", "\"Valor Padrão\" deve conter um único valor"},
        {"VARCHAR", "edTamanho", " 12 ", nullptr},
        {"NUMERIC", "edEscala", "2", nullptr},
        {"INTEGER", "edDimensao1", "-2:3", nullptr},
        {"INTEGER", "edValorPadrao", "-7", nullptr},
        {"DOUBLE", "edValorPadrao", "2.5E-3", nullptr},
        {"BIGINT", "edValorPadrao", "null", nullptr},
        {"BOOLEAN", "edValorPadrao", "TRUE", nullptr},
        {"D_NOME", "edValorPadrao", "'sem ''nome'''", nullptr},
        {"VARCHAR", "edValorPadrao", quotes, nullptr},  // a text default is quoted
    };
    int listed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.field + " " + c.text.toStdString());
        Shown();
        Add(f, QString("C%1").arg(listed + 1), c.type, {{c.field, c.text}});
        if (c.refusal) {
            ExpectShownOnce(Prompter::Custom, QString::fromUtf8(c.refusal));
            EXPECT_EQ(QApplication::focusWidget(), Find(f, c.field));
        } else {
            EXPECT_TRUE(Shown().isEmpty());
            ++listed;
        }
        EXPECT_EQ(f.GridRows().size(), listed);
    }
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    EXPECT_EQ(Outcome(f), kCreated) << f.DDLLines().join("\n").toStdString();
    EXPECT_EQ(Observed("select count(*) from rdb$relation_fields where rdb$relation_name = 'CHECADA'"),
              QString::number(listed));
    EXPECT_EQ(Column("CHECADA", "C9").section('/', 3, 3), "default 'a''b\"c'");
}

// Columns go in before the current row; they move up and down, leave the list, and come back into
// the editor on a double click.
TEST_P(TableForms, TheListOfColumns) {
    Build(kReferenced);
    TfCriaTabela& f = Create();
    const auto names = [&] {
        QStringList list;
        for (int row = 1; row < f.Grid->RowCount(); ++row) list << f.Grid->Cells(1, row);
        return list.join(",");
    };
    Add(f, "A", "INTEGER");
    Add(f, "B", "VARCHAR", {{"edTamanho", "20"}, {"edDimensao2", "1:3"}});
    Add(f, "C", "BLOB", {{"edSubtipo", "1"}, {"edSegmento", "80"}});
    Add(f, "D", "NUMERIC", {{"edTamanho", "9"}, {"edEscala", "2"}, {"edDimensao1", "0:4"}, {"edDimensao2", "2"}});
    EXPECT_EQ(names(), "A,B,C,D,");
    EXPECT_EQ(f.Grid->Cells(9, 2), "1:3");  // a second dimension alone is the first
    EXPECT_EQ(f.Grid->Cells(2, 3), "BLOB SUB_TYPE TEXT SEGMENT SIZE 80");
    EXPECT_EQ(f.Grid->Cells(2, 4), "NUMERIC(9,2)");
    EXPECT_EQ(f.Grid->Cells(9, 4), "0:4,2");
    f.GridSelectCell(2);
    Add(f, "E", "DOUBLE");
    EXPECT_EQ(names(), "A,E,B,C,D,");
    EXPECT_EQ(f.Lin, 6);
    f.GridSelectCell(3);
    Click(f, "btnUp");
    EXPECT_EQ(names(), "A,B,E,C,D,");
    Click(f, "btnUp");
    Click(f, "btnUp");  // the first row stays first
    EXPECT_EQ(names(), "B,A,E,C,D,");
    f.GridSelectCell(4);
    Click(f, "btnDown");
    EXPECT_EQ(names(), "B,A,E,D,C,");
    f.GridSelectCell(3);
    Click(f, "btnDelete");
    EXPECT_EQ(names(), "B,A,D,C,");
    EXPECT_EQ(f.Lin, 5);

    // A double click takes the row out and into the editor.
    const struct {
        int row;
        QStringList editor;  // type, size, scale, subtype, segment, dimension 1, dimension 2
    } cases[] = {
        {1, {"VARCHAR", "20", "0", "", "", "1:3", ""}},
        {2, {"NUMERIC", "9", "2", "", "", "0:4", "2"}},
        {2, {"BLOB", "", "", "1", "80", "", ""}},
    };
    for (const auto& c : cases) {
        f.GridSelectCell(c.row);
        const QString name = f.Grid->Cells(1, c.row);
        f.GridDblClick();
        EXPECT_EQ(f.edColuna->text(), name);
        EXPECT_EQ(QStringList({f.edTipoDado->currentText(), f.edTamanho->text(), f.edEscala->text(),
                               f.edSubtipo->currentText(), f.edSegmento->text(), f.edDimensao1->text(),
                               f.edDimensao2->text()}),
                  c.editor)
            << name.toStdString();
        EXPECT_FALSE(names().split(',').contains(name));
    }
    EXPECT_EQ(names(), "A,");
    // Added again, the column lands at the end; the only row left is emptied rather than removed.
    Click(f, "btnInserirLista");
    EXPECT_EQ(names(), "A,C,");
    f.GridSelectCell(1);
    Click(f, "btnDelete");
    f.GridSelectCell(1);
    Click(f, "btnDelete");
    Click(f, "btnDelete");
    EXPECT_EQ(List(f), QList<QStringList>({QStringList(12)}));
}

TEST_P(TableForms, RecreatingAKeyAndATextColumn) {
    Build({"create table T (ID integer not null, NOME varchar(60) character set WIN1252 collate WIN_PTBR,"
           " constraint PK_T primary key (ID))"},
          {"insert into T values (1, 'um')", "insert into T values (2, 'dois')"});
    TfRecriaTabela& f = Recreate("T");
    EXPECT_EQ(f.StaticText->text(), "Recriar Tabela");
    EXPECT_EQ(f.edTabela->text(), "T");
    EXPECT_FALSE(f.edTabela->isEnabled() && !f.edTabela->isReadOnly());
    EXPECT_EQ(List(f),
              QList<QStringList>({{"ID", "INTEGER", "", "", "SIM", NAO, "", "SIM", "", "", "", ""},
                                  {"NOME", "VARCHAR(60)", "WIN1252", "WIN_PTBR", NAO, "", "", NAO, "", "", "", ""},
                                  QStringList(12)}));
    EXPECT_EQ(f.Lin, 3);
    EXPECT_EQ(f.focusWidget(), f.edColuna);

    // No sends nothing.
    FPrompter.answers = {Prompter::No};
    Click(f, "btnConfirmar");
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_TRUE(FPrompter.messages[0].text.startsWith(
        QString::fromUtf8("Confirma a recriação da tabela? Os dados existentes serão perdidos!")));
    EXPECT_TRUE(FPrompter.messages[0].text.contains("PK_T"));
    EXPECT_EQ(f.DDLLines(), QStringList());
    EXPECT_EQ(Observed("select count(*) from T"), "2");

    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    EXPECT_EQ(f.DDLLines(),
              QStringList({"alter table T drop constraint PK_T;", "drop table T;", "create table T (",
                           "ID INTEGER not null, ", "NOME VARCHAR(60) character set WIN1252 collate WIN_PTBR ", ");",
                           "alter table T add primary key (ID);", "commit work;"}));
    EXPECT_EQ(Outcome(f), kRecreated);
    EXPECT_EQ(Observed("select count(*) from T"), "0");
    EXPECT_EQ(Constraints("T"), "PRIMARY KEY");
    EXPECT_EQ(Column("T", "NOME"), "37/60/0//WIN1252/WIN_PTBR");
    EXPECT_EQ(List(f), QList<QStringList>({QStringList(12)}));
    EXPECT_FALSE(f.btnConfirmar->isEnabled());
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>({TMetadataKind::Tabelas}));
}

// A script the server refuses (a type it does not know, a table another table refers to) is rolled
// back whole: the table, its rows and its key are as they were, and the list stays for a correction.
TEST_P(TableForms, AFailingRecreateLeavesTheTable) {
    Build({"create table T (ID integer not null, NOME varchar(60), constraint PK_T primary key (ID))",
           "create table U (ID integer not null, constraint PK_U primary key (ID))",
           "create table V (ID integer not null primary key, U_ID integer references U)"},
          {"insert into T values (1, 'um')", "insert into U values (1)", "insert into V values (1, 1)"});
    const struct {
        const char* table;
        const char* type;  // of a column added, none when empty
        const char* row;   // the row that must stay
    } cases[] = {{"T", "INTEIRO", "select NOME from T where ID = 1"}, {"U", "", "select count(*) from U"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        TfRecriaTabela& f = Recreate(c.table);
        if (*c.type) Add(f, "NOVA", c.type);
        const QList<QStringList> list = List(f);
        Shown();
        FPrompter.answers = {Prompter::Yes};
        Click(f, "btnConfirmar");
        ASSERT_EQ(FPrompter.messages.size(), 2u);
        EXPECT_EQ(FPrompter.messages[1].kind, Prompter::Error);
        EXPECT_EQ(Outcome(f), kRefused);
        EXPECT_EQ(List(f), list);
        EXPECT_EQ(Observed(c.row), QString(*c.type ? "um" : "1"));
        EXPECT_EQ(Constraints(c.table), "PRIMARY KEY");
        EXPECT_FALSE(FDm.PxoTransaction.Active());
    }
    EXPECT_EQ(Constraints("V"), "FOREIGN KEY,PRIMARY KEY");

    // Corrected, it runs.
    TfRecriaTabela& f = Recreate("T");
    Add(f, "NOVA", "INTEGER");
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    EXPECT_EQ(Outcome(f), kRecreated);
    EXPECT_EQ(Column("T", "NOVA"), "8/4/0///");
}

// Unchanged, a table comes back as it was: its computed column, its array bounds, its composite
// unique constraint and foreign keys, its domain column and defaults, its index, check, trigger,
// grant and description.
TEST_P(TableForms, ARecreatedTableKeepsWhatTheListHolds) {
    Build({"create domain D_NOME varchar(20) character set UTF8 default 'sem nome'",
           "create table R (X integer not null, Y integer not null, constraint PK_R primary key (X),"
           " constraint UQ_R unique (X, Y))",
           "create table T (ID integer not null, NOME varchar(60) default 'a;b', DN D_NOME, A integer, B integer,"
           " C computed by (ID * 2), ARR integer[0:9], TX blob sub_type text character set WIN1252,"
           " constraint PK_T primary key (ID), constraint UQ_T unique (A, B),"
           " constraint FK_A foreign key (A) references R (X), constraint FK_BA foreign key (B, ID) references R"
           " (X, Y))",
           "create index IX_T_NOME on T (NOME)", "alter table T add constraint CK_T check (ID > 0)",
           "create trigger TG_T for T active before insert position 0 as begin new.NOME = upper(new.NOME); end",
           "comment on column T.NOME is 'o nome'", "grant select on T to ANA"},
          {"insert into R values (1, 1)"});
    TfRecriaTabela& f = Recreate("T");
    EXPECT_EQ(Cells(f, 6), QStringList({"C", "COMPUTED BY", "", "", NAO, "", "", NAO, "", "ID * 2", "", ""}));
    EXPECT_EQ(f.Grid->Cells(9, 7), "0:9");
    // Taken into the editor and put back, a column keeps the constraints it was read with.
    for (const QString name : {"B", "NOME"}) {
        for (int row = 1; row < f.Grid->RowCount(); ++row)
            if (f.Grid->Cells(1, row) == name) f.GridSelectCell(row);
        f.GridDblClick();
        Click(f, "btnInserirLista");
    }
    FPrompter.answers = {Prompter::Yes};
    Click(f, "btnConfirmar");
    ASSERT_EQ(Outcome(f), kRecreated) << FPrompter.texts().join(" | ").toStdString();
    const QStringList ddl = f.DDLLines();
    for (const char* line : {"DN D_NOME, ", "C computed by (ID * 2), ", "ARR INTEGER[0:9], ", "unique (A,B) ",
                             "alter table T add foreign key (A) references R(X);",
                             "alter table T add foreign key (B,ID) references R(X,Y);"})
        EXPECT_TRUE(ddl.contains(line)) << line << "\n" << ddl.join("\n").toStdString();
    EXPECT_EQ(Observed("select rdb$computed_source from rdb$fields f join rdb$relation_fields r on"
                       " r.rdb$field_source = f.rdb$field_name where r.rdb$relation_name = 'T' and"
                       " r.rdb$field_name = 'C'"),
              "(ID * 2)");
    EXPECT_EQ(Observed("select d.rdb$lower_bound || ':' || d.rdb$upper_bound from rdb$field_dimensions d join"
                       " rdb$relation_fields r on r.rdb$field_source = d.rdb$field_name where r.rdb$relation_name"
                       " = 'T' and r.rdb$field_name = 'ARR'"),
              "0:9");
    EXPECT_EQ(Column("T", "TX").section('/', 4, 4), "WIN1252");
    EXPECT_EQ(Column("T", "NOME").section('/', 3, 3), "default 'a;b'");
    EXPECT_EQ(Constraints("T"), "CHECK,FOREIGN KEY,FOREIGN KEY,PRIMARY KEY,UNIQUE");
    EXPECT_EQ(Observed("select count(*) from rdb$index_segments s join rdb$relation_constraints c on"
                       " c.rdb$index_name = s.rdb$index_name where c.rdb$relation_name = 'T' and"
                       " c.rdb$constraint_type = 'UNIQUE'"),
              "2");
    EXPECT_EQ(Observed("select count(*) from rdb$indices where rdb$index_name = 'IX_T_NOME'"), "1");
    EXPECT_EQ(Observed("select count(*) from rdb$triggers where rdb$trigger_name = 'TG_T'"), "1");
    EXPECT_EQ(Observed("select count(*) from rdb$user_privileges where rdb$relation_name = 'T' and"
                       " rdb$user = 'ANA'"),
              "1");
    EXPECT_EQ(Observed("select rdb$description from rdb$relation_fields where rdb$relation_name = 'T' and"
                       " rdb$field_name = 'NOME'"),
              "o nome");
}

// The table editor's "Criar Tabela" docks the form over it; a second one takes the place of the first.
TEST_P(TableForms, TheTableEditorOpensTheForms) {
    Build(kReferenced);
    auto* editor = new TfTabelas;
    editor->pubMetadado = "R";
    Dock(*editor);
    EXPECT_TRUE(editor->btnCriar->isEnabled());
    EXPECT_TRUE(editor->btnRecriar->isEnabled());
    Click(*editor, "btnCriar");
    QPointer<TfCriaTabela> first = editor->fCriaTabela;
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), editor->parentWidget());
    EXPECT_TRUE(first->isVisible());
    Click(*editor, "btnCriar");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(editor->fCriaTabela->isVisible());
    Click(*editor, "btnRecriar");
    ASSERT_FALSE(editor->fRecriaTabela.isNull());
    EXPECT_EQ(editor->fRecriaTabela->edTabela->text(), "R");
    EXPECT_EQ(editor->fRecriaTabela->Grid->Cells(1, 1), "X");
    EXPECT_TRUE(FPrompter.messages.empty()) << FPrompter.texts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TableForms, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
