// The type boxes as a class: every form that places them (create table, recreate table, the domain
// editor, the procedure's parameter panel, the function's argument and return panel) × every type
// its type box offers (the table forms' domains among them, named as statements write them: a
// leading blank, a double quote inside) × every way of changing the type (a pick from the list with
// the mouse, the arrow keys, the mouse wheel, typing the name), driven by real events on a shown
// window through the loopback server. Every type is met on every form, every way of changing on every form (pairwise,
// not every triple). For each cell: the dependent boxes follow the change at once; a click puts the
// focus and the next keys into the box clicked; numbers out of range are refused with a Portuguese
// message before anything is sent; and what the form makes, read back from the server, holds the
// type chosen. On every form with a collation box, the box lists the collations of each character
// set the server holds as the set is chosen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <map>

#include "FbFixture.h"
#include "FormFixture.h"
#include "PxoDataType.h"
#include "PxoSQL.h"
#include "PxoUtils.h"
#include "RecordedWindowServices.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bsGrid.h"
#include "bsStatusBar.h"
#include "uCriaTabela.h"
#include "uDominios.h"
#include "uEditaSynEdit.h"
#include "uFuncoes.h"
#include "uProcedimentos.h"
#include "uRecriaTabela.h"
#include "uTabelas.h"

namespace {

enum class Route { Pick, Keys, Wheel, Typing };
constexpr Route kRoutes[] = {Route::Pick, Route::Keys, Route::Wheel, Route::Typing};

const char* RouteName(Route route) {
    switch (route) {
        case Route::Pick:
            return "picked with the mouse";
        case Route::Keys:
            return "arrow keys";
        case Route::Wheel:
            return "mouse wheel";
        case Route::Typing:
            return "typed";
    }
    return "";
}

// What a type takes, as this test expects it of the forms (not read from the code's rule).
enum class Takes { Text, Exact, Blob, Other, Named };

Takes TakesOf(const QString& type) {
    static const std::map<QString, Takes> known = {
        {"CHAR", Takes::Text},         {"VARCHAR", Takes::Text},  {"CSTRING", Takes::Text},
        {"NUMERIC", Takes::Exact},     {"DECIMAL", Takes::Exact}, {"BLOB", Takes::Blob},
        {"SMALLINT", Takes::Other},    {"INTEGER", Takes::Other}, {"BIGINT", Takes::Other},
        {"FLOAT", Takes::Other},       {"DOUBLE", Takes::Other},  {"DOUBLE PRECISION", Takes::Other},
        {"DATE", Takes::Other},        {"TIME", Takes::Other},    {"TIMESTAMP", Takes::Other},
        {"BOOLEAN", Takes::Other},     {"INT128", Takes::Other},  {"DECFLOAT(16)", Takes::Other},
        {"DECFLOAT(34)", Takes::Other}};
    const auto found = known.find(type);
    return found == known.end() ? Takes::Named : found->second;  // a domain, COMPUTED BY
}

// The types whose default may be the number 1.
bool TakesNumber(const QString& type) {
    return QStringList{"SMALLINT", "INTEGER", "BIGINT", "FLOAT", "DOUBLE"}.contains(type);
}

// The forms of the matrix and what differs between them.
enum class Form { CreateTable, RecreateTable, Domain, Procedure, Function };

const char* FormName(Form form) {
    switch (form) {
        case Form::CreateTable:
            return "create table";
        case Form::RecreateTable:
            return "recreate table";
        case Form::Domain:
            return "domain editor";
        case Form::Procedure:
            return "procedure parameters";
        case Form::Function:
            return "function arguments and return";
    }
    return "";
}

// One cell: the type, how it is chosen, and the type text the server is to hold.
struct Cell {
    QString type;
    Route route;
    QString made;   // empty: not checked through the server (nothing made of it)
    QString name;   // the column, domain, parameter or function it became
    QString scope;  // a function's: the type an argument ("ENTRADA") or the return ("SAÍDA")
};

class TypeBoxesMatrix : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("matrix.fdb", {"ObjectEditorsFixture.sql"});
        FThroughServer = true;
        // Beside the fixture's domains, ones whose names need quotes: a leading blank, a quote inside.
        ExecElsewhere({"create table T_MATRIZ (ID integer not null primary key)",
                       QString::fromUtf8("create domain \" d_espaço\" varchar(5)"),
                       "create domain \"d\"\"aspas\" integer"});
        Connect();
    }

    // ---- the form under test ----
    QWidget* FForm = nullptr;
    Form FKind = Form::CreateTable;
    TbsComboBox* FType = nullptr;
    std::unique_ptr<QWidget> FOwned;  // an object editor, docked

    QWidget* Box(const QString& name) { return FForm->findChild<QWidget*>(name); }
    QString TextOf(const QString& name) {
        QWidget* box = Box(name);
        if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
        return {};
    }
    bool Tables() const { return FKind == Form::CreateTable || FKind == Form::RecreateTable; }

    void Open(Form kind) {
        FKind = kind;
        switch (kind) {
            case Form::CreateTable: {
                auto* f = new TfCriaTabela(FDm);
                Dock(*f);
                FForm = f;
                Type(*f, "edTabela", "T_CRIADA");
                break;
            }
            case Form::RecreateTable: {
                auto* editor = new TfTabelas(FDm);
                editor->pubMetadado = "T_MATRIZ";
                Dock(*editor);
                editor->btnAbrirClick();
                Click(*editor, "btnRecriar");
                FForm = editor->fRecriaTabela;
                break;
            }
            case Form::Domain:
                FOwned.reset(new TfDominios(FDm));
                break;
            case Form::Procedure:
                FOwned.reset(new TfProcedimentos(FDm));
                break;
            case Form::Function:
                FOwned.reset(new TfFuncoes(FDm));
                break;
        }
        if (FOwned) {
            Dock(*static_cast<TfFormPadrao*>(FOwned.get()));
            FForm = FOwned.get();
        }
        ASSERT_NE(FForm, nullptr);
        FType = FForm->findChild<TbsComboBox*>("edTipoDado");
        ASSERT_NE(FType, nullptr);
        FForm->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm->window()));
    }
    void TearDown() override {
        FOwned.reset();
        FormFixture::TearDown();
    }

    // ---- real events ----
    static QWidget* Clickable(QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) return combo->lineEdit();
        return box;
    }
    // A click on the box, then its text replaced by the keys typed: all selected, then typed.
    void ClickAndType(const QString& name, const QString& keys) {
        QWidget* box = Box(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        ASSERT_TRUE(box->isEnabled()) << name.toStdString() << " cannot take a click";
        QTest::mouseClick(Clickable(box), Qt::LeftButton);
        QApplication::processEvents();
        // The keys go where the focus is, as a keyboard's do.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << name.toStdString() << " clicked, nothing has the focus";
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, keys);
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus() || Clickable(box)->hasFocus())
            << name.toStdString() << " clicked, the focus is in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(TextOf(name), keys) << "the keys typed after a click on " << name.toStdString();
    }
    // Offscreen, the first list a window opens takes the focus from its box once: a list opened and
    // closed first, and a click back into the box, leave the picks that follow all the box sees.
    void PrimeTheList() {
        QTest::mouseClick(FType, Qt::LeftButton, {}, ComboArrow(*FType).center());
        QTest::keyClick(FType->view(), Qt::Key_Escape);
        FForm->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm->window()));
    }
    // Steps through the list one item a key or a notch of the wheel until the item is shown.
    void Step(const QString& item, bool wheel) {
        const int target = FType->findText(item);
        ASSERT_GE(target, 0) << item.toStdString();
        if (!wheel) QTest::mouseClick(FType->lineEdit(), Qt::LeftButton);
        for (int guard = 0; FType->currentIndex() != target && guard < 200; ++guard) {
            const bool down = FType->currentIndex() < target;
            if (wheel) {
                const QPoint at = FType->rect().center();
                QWheelEvent notch(at, FType->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                // As the window system delivers it, the way the test library delivers its keys.
                QSpontaneKeyEvent::setSpontaneous(&notch);
                qApp->notify(FType, &notch);
            } else {
                QTest::keyClick(FType->lineEdit(), down ? Qt::Key_Down : Qt::Key_Up);
            }
            QApplication::processEvents();
        }
        ASSERT_EQ(FType->currentText(), item) << "the " << (wheel ? "wheel" : "keys") << " did not reach it";
    }
    void TypeTheName(const QString& item) {
        QTest::mouseClick(FType->lineEdit(), Qt::LeftButton);
        QTest::keyClick(FType->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        // Keywords in small letters: the box takes them in any case; a domain's name as listed.
        QTest::keyClicks(FType->lineEdit(), TakesOf(item) == Takes::Named ? item : item.toLower());
        QApplication::processEvents();
    }
    void Change(const Cell& cell) {
        switch (cell.route) {
            case Route::Pick:
                PickWithMouse(*FType, cell.type);
                break;
            case Route::Keys:
                Step(cell.type, false);
                break;
            case Route::Wheel:
                Step(cell.type, true);
                break;
            case Route::Typing:
                TypeTheName(cell.type);
                break;
        }
        // Every way ends in the type box: the wheel gives the focus to the box it turns.
        EXPECT_TRUE(FType->hasFocus() || FType->lineEdit()->hasFocus())
            << "the focus moved to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(FType->currentText().toUpper(), cell.type.toUpper());
    }

    // ---- the boxes follow at once ----
    void ExpectFollowed(const QString& type) {
        const Takes takes = TakesOf(type);
        const bool text = takes == Takes::Text, exact = takes == Takes::Exact, blob = takes == Takes::Blob;
        const bool arrays = takes == Takes::Text || takes == Takes::Exact || takes == Takes::Other;
        const struct {
            const char* box;
            bool enabled;
        } boxes[] = {{"edTamanho", text || exact}, {"edEscala", exact},    {"edSubtipo", blob},
                     {"edSegmento", blob},         {"edCharSet", text},    {"edOrdenacao", text},
                     {"edDimensao1", arrays},      {"edDimensao2", arrays}};
        for (const auto& b : boxes) {
            QWidget* box = Box(b.box);
            if (!box) continue;  // the form has no such box
            EXPECT_EQ(box->isEnabled(), b.enabled) << b.box << " at once";
            if (b.enabled && QString(b.box) != "edDimensao1" && QString(b.box) != "edDimensao2" &&
                QString(b.box) != "edOrdenacao") {
                EXPECT_FALSE(TextOf(b.box).isEmpty()) << b.box << " has its starting value";
            }
        }
        for (const char* names : {"edCharSet", "edOrdenacao"})
            if (!text && Box(names)) {
                EXPECT_EQ(TextOf(names), "") << names << ": a type that cannot have one";
            }
        if (Tables()) {
            const bool computed = type == "COMPUTED BY";
            EXPECT_EQ(Box("edComputedBy")->isEnabled(), computed);
            EXPECT_EQ(Box("edChavePrimaria")->isEnabled(), !computed && !blob);
            EXPECT_EQ(Box("edValorPadrao")->isEnabled(), !computed && !blob);
        }
    }

    // ---- adding what the panel holds ----
    // The form's own step that takes the panel: the column to the list, the domain to the server, the
    // parameter or argument to the grid.
    void Add() {
        switch (FKind) {
            case Form::CreateTable:
            case Form::RecreateTable:
                Click(*FForm, "btnInserirLista");
                break;
            case Form::Domain:
                Click(*FForm, "btnConfirmar");
                break;
            case Form::Procedure:
            case Form::Function:
                Click(*FForm, "btnAdicionar");
                break;
        }
    }
    // How many things the form holds: list rows, grid rows, or whether the domain exists.
    int Held(const Cell& cell) {
        if (Tables()) return static_cast<TColumnListForm*>(FForm)->GridRows().size();
        if (FKind == Form::Domain)
            return Observed("select count(*) from rdb$fields where rdb$field_name = '" + cell.name + "'").toInt();
        const TbsGrid* grid = FForm->findChild<TbsGrid*>("Grid");
        int rows = 0;
        for (int row = 1; row < grid->RowCount(); ++row) rows += !grid->Cells(1, row).isEmpty();
        return rows;
    }
    // Adds the panel and expects it refused with a message naming the box; nothing taken or sent.
    void Refused(const Cell& cell, const QString& label) {
        const int before = Held(cell);
        Shown();
        Add();
        ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"%1\" deve conter").arg(label));
        EXPECT_EQ(Held(cell), before) << "refused, yet taken";
    }
    void Accepted(const Cell& cell) {
        const int before = Held(cell);
        Add();
        EXPECT_TRUE(Shown().isEmpty());
        EXPECT_EQ(Held(cell), before + 1) << "not taken";
    }

    // The numbers a type takes, entered by clicks and keys: refused while out of range, then taken.
    // Gives the type text the server is to hold.
    QString EnterNumbers(const Cell& cell) {
        const Takes takes = TakesOf(cell.type);
        const QString keyword = TypeKeyword(KindOfKeyword(cell.type));
        switch (takes) {
            case Takes::Exact:
                // A click on the scale right after the type: the keys go there, the size stays.
                ClickAndType("edEscala", "7");
                EXPECT_EQ(TextOf("edTamanho"), "15");
                ClickAndType("edTamanho", "5");
                Refused(cell, "Escala");  // NUMERIC(5,7)
                ClickAndType("edEscala", "2");
                Accepted(cell);
                return keyword + "(5,2)";
            case Takes::Text:
                ClickAndType("edTamanho", "0");
                Refused(cell, "Tamanho");
                ClickAndType("edTamanho", "40000");
                Refused(cell, "Tamanho");
                ClickAndType("edTamanho", "20");
                Accepted(cell);
                return keyword + "(20)";
            case Takes::Blob: {
                ClickAndType("edSegmento", "70000");
                Refused(cell, "Segmento");
                ClickAndType("edSegmento", "512");
                const QString subType = TextOf("edSubtipo");
                Accepted(cell);
                return "BLOB SUB_TYPE " + subType + " SEGMENT SIZE 512";
            }
            case Takes::Other:
                if (Tables() || FKind == Form::Domain) {
                    // A default beside dimensions is a table column's (a domain of an array has none).
                    if (Tables() && TakesNumber(cell.type)) {
                        // A click on the default right after the type: the keys go there, nowhere else.
                        const QString key = TextOf("edChavePrimaria");
                        ClickAndType("edValorPadrao", "1");
                        EXPECT_EQ(TextOf("edChavePrimaria"), key);
                    }
                    ClickAndType("edDimensao1", "0");
                    Refused(cell, QString::fromUtf8("(Dimensão 1)"));
                    ClickAndType("edDimensao1", "3");
                    Accepted(cell);
                    return keyword + "[3]";
                }
                if (FKind == Form::Procedure) ClickAndType("edParametro", cell.name);
                if (FKind == Form::Function) ClickAndType("edTipoParametro", cell.scope);
                Accepted(cell);
                return keyword;
            case Takes::Named:
                if (cell.type == "COMPUTED BY") {
                    ClickAndType("edComputedBy", "M1 * 2");
                    Accepted(cell);
                    return "COMPUTED BY";
                }
                ClickAndType("edValorPadrao", "NULL");
                Accepted(cell);
                return cell.type;
        }
        return {};
    }

    // ---- the matrix ----
    // Every type the form's box offers; NUMERIC and a plain number first, each picked with the mouse
    // (the known faults), then the others with the ways of changing in turn.
    QList<Cell> Cells() {
        QStringList types;
        for (int i = 0; i < FType->count(); ++i) types << FType->itemText(i);
        QStringList order = {"NUMERIC", "INTEGER"};
        for (const QString& type : types)
            if (!order.contains(type)) order << type;
        QList<Cell> cells;
        for (int i = 0; i < order.size(); ++i)
            cells << Cell{order[i], i < 2 ? Route::Pick : kRoutes[(i - 2) % 4], {}, QString("M%1").arg(i + 1), {}};
        return cells;
    }

    // Runs every cell on the opened form; before one, the form's own start (a new domain, ...).
    QList<Cell> Run(const std::function<void(Cell&)>& before = {}, const std::function<void(Cell&)>& after = {}) {
        QList<Cell> cells = Cells();
        PrimeTheList();
        for (Cell& cell : cells) {
            SCOPED_TRACE(std::string(FormName(FKind)) + " × " + cell.type.toStdString() + " × " +
                         RouteName(cell.route));
            if (before) before(cell);
            Change(cell);
            ExpectFollowed(cell.type);
            cell.made = EnterNumbers(cell);
            if (after) after(cell);
        }
        return cells;
    }

    // ---- what the server holds ----
    // The type text of a column, domain, parameter or argument as its catalog row declares it; a
    // domain's name for a column of one, "COMPUTED BY" for a computed column.
    QString Declared(const QString& select) {
        fbtest::Attachment& o = Observer();
        TPxoSQL q;
        q.SetDatabase(o.db.get());
        q.SetTransaction(o.tr.get());
        q.SetSQL(select);
        q.ExecQuery();
        QString text = "<none>";
        if (!q.Eof()) {
            const QString source = CatalogName(q.FieldByName("SOURCE").AsString());
            TPxoCatalogType stored;
            stored.FieldType = q.FieldByName("RDB$FIELD_TYPE").AsInteger();
            stored.SubType = q.FieldByName("RDB$FIELD_SUB_TYPE").AsInteger();
            stored.Length = q.FieldByName("RDB$FIELD_LENGTH").AsInteger();
            stored.CharacterLength = q.FieldByName("RDB$CHARACTER_LENGTH").AsInteger();
            stored.Precision = q.FieldByName("RDB$FIELD_PRECISION").AsInteger();
            stored.Scale = q.FieldByName("RDB$FIELD_SCALE").AsInteger();
            stored.Segment = q.FieldByName("RDB$SEGMENT_LENGTH").AsInteger();
            TPxoDataType type = DataTypeFromCatalog(stored);
            for (int d = 1; d <= q.FieldByName("DIMENSIONS").AsInteger(); ++d) type.Dimensions << TPxoArrayBound{1, 3};
            // A domain as its type box lists it: as a statement writes it.
            text = !q.FieldByName("COMPUTED").IsNull()               ? QString("COMPUTED BY")
                   : !source.isEmpty() && !source.startsWith("RDB$") ? QuoteIdentifierIfNeeded(3, source)
                                                                     : DataTypeText(type);
        }
        q.Close();
        o.tr->Commit();
        return text;
    }
    static QString FieldColumns(const QString& field) {
        return "f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_length, f.rdb$character_length,"
               " f.rdb$field_precision, f.rdb$field_scale, f.rdb$segment_length,"
               " (select count(*) from rdb$field_dimensions d where d.rdb$field_name = " +
               field + ") as dimensions";
    }
    QString ColumnType(const QString& table, const QString& column) {
        return Declared("select r.rdb$field_source as source, f.rdb$computed_source as computed, " +
                        FieldColumns("f.rdb$field_name") +
                        " from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source"
                        " where r.rdb$relation_name = '" +
                        table + "' and r.rdb$field_name = '" + column + "'");
    }
    QString DomainType(const QString& domain) {
        return Declared("select '' as source, null as computed, " + FieldColumns("f.rdb$field_name") +
                        " from rdb$fields f where f.rdb$field_name = '" + domain + "'");
    }
    QString ParameterType(const QString& procedure, const QString& parameter) {
        return Declared("select '' as source, null as computed, " + FieldColumns("f.rdb$field_name") +
                        " from rdb$procedure_parameters p join rdb$fields f on f.rdb$field_name = p.rdb$field_source"
                        " where p.rdb$procedure_name = '" +
                        procedure + "' and p.rdb$parameter_name = '" + parameter + "'");
    }
    QString ArgumentType(const QString& function, int position) {
        return Declared(
            "select '' as source, null as computed, a.rdb$field_type, a.rdb$field_sub_type, a.rdb$field_length,"
            " a.rdb$character_length, a.rdb$field_precision, a.rdb$field_scale, 0 as rdb$segment_length,"
            " 0 as dimensions from rdb$function_arguments a where a.rdb$function_name = '" +
            function + "' and a.rdb$argument_position = " + QString::number(position));
    }

    RecordedWindowServices FMain;
    ScopedWindowServices FMainInstalled{FMain};
};

QString Status(QWidget* form) {
    return form->findChild<TbsStatusBar*>()->Panels()[2].Text();
}

}  // namespace

TEST_F(TypeBoxesMatrix, CreateTable) {
    ASSERT_NO_FATAL_FAILURE(Open(Form::CreateTable));
    const QList<Cell> cells = Run([this](Cell& cell) { Type(*FForm, "edColuna", cell.name); });
    ASSERT_FALSE(HasFatalFailure());
    FPrompter.answers = {Prompter::Yes};
    Click(*FForm, "btnConfirmar");
    ASSERT_EQ(Status(FForm), QString::fromUtf8(" Tabela criada!"))
        << Shown().join(" | ").toStdString()
        << static_cast<TColumnListForm*>(FForm)->DDLLines().join("\n").toStdString();
    for (const Cell& cell : cells) EXPECT_EQ(ColumnType("T_CRIADA", cell.name), cell.made) << cell.type.toStdString();
}

TEST_F(TypeBoxesMatrix, RecreateTable) {
    ASSERT_NO_FATAL_FAILURE(Open(Form::RecreateTable));
    const QList<Cell> cells = Run([this](Cell& cell) { Type(*FForm, "edColuna", cell.name); });
    ASSERT_FALSE(HasFatalFailure());
    FPrompter.answers = {Prompter::Yes};
    Click(*FForm, "btnConfirmar");
    ASSERT_EQ(Status(FForm), QString::fromUtf8(" Tabela recriada!"))
        << Shown().join(" | ").toStdString()
        << static_cast<TColumnListForm*>(FForm)->DDLLines().join("\n").toStdString();
    for (const Cell& cell : cells) EXPECT_EQ(ColumnType("T_MATRIZ", cell.name), cell.made) << cell.type.toStdString();
}

TEST_F(TypeBoxesMatrix, DomainEditor) {
    ASSERT_NO_FATAL_FAILURE(Open(Form::Domain));
    const QList<Cell> cells = Run([this](Cell& cell) {
        cell.name = "D_" + cell.name;
        Click(*FForm, "btnCriar");
        Type(*FForm, "edNome", cell.name);
    });
    for (const Cell& cell : cells) EXPECT_EQ(DomainType(cell.name), cell.made) << cell.type.toStdString();
}

TEST_F(TypeBoxesMatrix, ProcedureParameters) {
    ASSERT_NO_FATAL_FAILURE(Open(Form::Procedure));
    Click(*FForm, "btnCriar");
    Type(*FForm, "edNome", "P_MATRIZ");
    int n = 0;
    const QList<Cell> cells = Run([this, &n](Cell& cell) {
        Type(*FForm, "edParametro", cell.name);
        // Inputs and outputs in turn.
        Choose(*FForm, "edTipoParametro", ++n % 2 ? "Entrada" : QString::fromUtf8("Saída"));
    });
    ASSERT_FALSE(HasFatalFailure());
    {
        const ScopedCodeEditorRunner runner(
            [](TfEditaSynEdit& dialog) { QTest::keyClick(dialog.findChild<QWidget*>("SynEdit"), Qt::Key_Escape); });
        Click(*FForm, "btnConfirmar");  // the script to the code editor
    }
    Click(*FForm, "btnConfirmar");  // and run
    ASSERT_EQ(Status(FForm), " Procedimento P_MATRIZ criado!") << Shown().join(" | ").toStdString();
    for (const Cell& cell : cells)
        EXPECT_EQ(ParameterType("P_MATRIZ", cell.name), cell.made) << cell.type.toStdString();
}

TEST_F(TypeBoxesMatrix, FunctionArgumentsAndReturn) {
    ASSERT_NO_FATAL_FAILURE(Open(Form::Function));
    int n = 0;
    const QList<Cell> cells = Run(
        [this, &n](Cell& cell) {
            cell.name = "F_" + cell.name;
            Click(*FForm, "btnCriar");
            Type(*FForm, "edNome", cell.name);
            Type(*FForm, "edEntryPoint", "fn");
            Type(*FForm, "edModuleName", "quarvel_sem_modulo");
            // Every other function returns the type: an argument first, then the type as its return.
            cell.scope = ++n % 2 == 0 ? QString::fromUtf8("SAÍDA") : QString("ENTRADA");
            if (n % 2 == 0) {
                Type(*FForm, "edTipoDado", "INTEGER");
                Type(*FForm, "edTipoParametro", "ENTRADA");
                Click(*FForm, "btnAdicionar");
            }
            Type(*FForm, "edTipoParametro", cell.scope);
        },
        [this, &n](Cell& cell) {
            if (n % 2 != 0) {  // the type was an argument: a return after it
                Type(*FForm, "edTipoDado", "INTEGER");
                Type(*FForm, "edTipoParametro", QString::fromUtf8("SAÍDA"));
                Click(*FForm, "btnAdicionar");
            }
            Click(*FForm, "btnConfirmar");
            EXPECT_EQ(Status(FForm), QString::fromUtf8(" Função %1 criada!").arg(cell.name))
                << Shown().join(" | ").toStdString();
        });
    n = 0;
    for (const Cell& cell : cells) {
        // The return value is argument 0 when it is the type; the type's argument comes first otherwise.
        const bool returned = ++n % 2 == 0;
        EXPECT_EQ(ArgumentType(cell.name, returned ? 0 : 1), cell.made) << cell.type.toStdString();
    }
}

// On every form with a collation box, choosing any character set of the server lists that set's
// collations at once (its default one first), a collation of the set before emptied.
TEST_F(TypeBoxesMatrix, TheCollationsFollowEveryCharacterSet) {
    const QStringList sets = Observed(
                                 "select list(trim(rdb$character_set_name), ',') from (select"
                                 " rdb$character_set_name from rdb$character_sets order by 1)")
                                 .split(',');
    ASSERT_GT(sets.size(), 40);
    for (const Form kind : {Form::CreateTable, Form::RecreateTable, Form::Domain}) {
        SCOPED_TRACE(FormName(kind));
        ASSERT_NO_FATAL_FAILURE(Open(kind));
        if (kind == Form::Domain) Click(*FForm, "btnCriar");
        Type(*FForm, "edTipoDado", "VARCHAR");
        auto* collation = FForm->findChild<TbsComboBox*>("edOrdenacao");
        ASSERT_NE(collation, nullptr);
        for (int i = 0; i < sets.size(); ++i) {
            const QString& set = sets[i];
            // Picked with the mouse or typed, in turn.
            if (i % 2)
                ASSERT_NO_FATAL_FAILURE(PickWithMouse(*FForm->findChild<TbsComboBox*>("edCharSet"), set));
            else
                Type(*FForm, "edCharSet", set);
            QStringList listed;
            for (int item = 0; item < collation->count(); ++item) listed << collation->itemText(item);
            EXPECT_EQ(listed.join(','),
                      Observed("select list(trim(rdb$collation_name), ',') from (select o.rdb$collation_name from"
                               " rdb$collations o join rdb$character_sets s on s.rdb$character_set_id ="
                               " o.rdb$character_set_id where s.rdb$character_set_name = '" +
                               set + "' order by o.rdb$collation_id)"))
                << set.toStdString();
            EXPECT_TRUE(collation->currentText().isEmpty() || listed.contains(collation->currentText()))
                << set.toStdString() << ": " << collation->currentText().toStdString();
            // The set's last collation chosen: the next set empties it.
            collation->setCurrentText(listed.last());
        }
        FOwned.reset();
    }
}
