// The object editor template, run over every kind built on it: showing an asked-for object, the
// modes, create and drop with the server's refusals, the DDL tab and leaving and re-entering the
// kind's tab. A kind's own fields and texts are tested in its own folder.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <utility>

#include "ObjectEditorFixture.h"
#include "ObjectEditorStatements.h"
#include "ObjectStatements.h"
#include "PxoSQL.h"
#include "PxoUtils.h"
#include "QtPrinters.h"
#include "bsComboBox.h"
#include "bsStatusBar.h"
#include "uDominios.h"
#include "uEditaSynEdit.h"
#include "uExcecoes.h"
#include "uFuncoes.h"
#include "uGatilhos.h"
#include "uGeradores.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uVisoes.h"
#include "udmPxo.h"

namespace {

// One kind on the template, with objects of the editors' fixture database.
struct KindCase {
    const char* label;
    std::function<TObjectEditorForm*(TfdmPxo&)> make;
    TMetadataKind kind;
    QString catalog;           // the select that counts objects of a name: %1 the name as a literal
    QString asked;             // an object whose name is a prefix of another's (CLIENTE, CLIENTES)
    QString longer;            // that other object
    QString inUse;             // an object the server refuses to drop; none for a kind nothing can use here
    QString quoted;            // a fixture object whose name needs quotes
    QString question;          // the drop question's start
    QString noun;              // " Sequência "
    QString created;           // " criada!"
    QString dropped;           // " eliminada!"
    QString ddl;               // words of the extracted DDL of asked
    QString first;             // another program's statement making an object A_PRIMEIRA, listed first
    bool inUseSystem = false;  // inUse is a system object, listed only once a title was clicked
    bool twoPass = false;      // a create generates a script, edited in the code editor, then run
    // The kind's other fields as a create needs them: (objectName, text typed).
    QList<QPair<QString, QString>> fields = {};
    // What else the kind needs beside its fields to make an object.
    std::function<void(TObjectEditorForm&)> fill = {};
};

// An external function needs its entry point and module, and a return value to be declared.
void FillFunction(TObjectEditorForm& editor) {
    auto& functions = static_cast<TfFuncoes&>(editor);
    functions.edEntryPoint->setText("fn_novo");
    functions.edModuleName->setText("quarvel_sem_modulo");
    functions.edTipoDado->setCurrentText("INTEGER");
    functions.edTipoParametro->setCurrentText(QString::fromUtf8("SAÍDA"));
    functions.btnAdicionarClick();
}

std::ostream& operator<<(std::ostream& os, const KindCase& c) {
    return os << c.label;
}

const KindCase kKinds[] = {
    {.label = "Sequences",
     .make = [](TfdmPxo& dm) { return new TfGeradores(dm); },
     .kind = TMetadataKind::Geradores,
     .catalog = "select count(*) from rdb$generators where rdb$generator_name = %1",
     .asked = "G_CLIENTE",
     .longer = "G_CLIENTES",
     .inUse = "G_CLIENTE",
     .quoted = "Minha Seq",
     .question = QString::fromUtf8("Eliminar a sequência "),
     .noun = QString::fromUtf8(" Sequência "),
     .created = " criada!",
     .dropped = " eliminada!",
     .ddl = "G_CLIENTE",
     .first = "create sequence A_PRIMEIRA"},
    {.label = "Exceptions",
     .make = [](TfdmPxo& dm) { return new TfExcecoes(dm); },
     .kind = TMetadataKind::Excecoes,
     .catalog = "select count(*) from rdb$exceptions where rdb$exception_name = %1",
     .asked = "E_CLIENTE",
     .longer = "E_CLIENTES",
     .inUse = "E_CLIENTE",
     .quoted = "Minha Exc",
     .question = QString::fromUtf8("Eliminar a exceção "),
     .noun = QString::fromUtf8(" Exceção "),
     .created = " criada!",
     .dropped = " eliminada!",
     .ddl = "CLIENTE INVALIDO",
     .first = "create exception A_PRIMEIRA 'X'"},
    {.label = "Roles",
     .make = [](TfdmPxo& dm) { return new TfPapeis(dm); },
     .kind = TMetadataKind::Papeis,
     .catalog = "select count(*) from rdb$roles where rdb$role_name = %1",
     .asked = "R_CLIENTE",
     .longer = "R_CLIENTES",
     .inUse = "RDB$ADMIN",
     .quoted = "Meu Papel",
     .question = "Eliminar  o papel ",
     .noun = " Papel ",
     .created = " criado!",
     .dropped = " eliminado!",
     .ddl = "CREATE ROLE \"R_CLIENTE\";",
     .first = "create role A_PRIMEIRA",
     .inUseSystem = true},
    {.label = "Domains",
     .make = [](TfdmPxo& dm) { return new TfDominios(dm); },
     .kind = TMetadataKind::Dominios,
     .catalog = "select count(*) from rdb$fields where rdb$field_name = %1",
     .asked = "CLIENTE",
     .longer = "CLIENTES",
     .inUse = "CLIENTE",
     .quoted = "Meu Dominio",
     .question = QString::fromUtf8("Eliminar o domínio "),
     .noun = QString::fromUtf8(" Domínio "),
     .created = " criado!",
     .dropped = " eliminado!",
     .ddl = "DOMAIN \"CLIENTE\" AS INTEGER",
     .first = "create domain A_PRIMEIRA as integer"},
    {.label = "Procedures",
     .make = [](TfdmPxo& dm) { return new TfProcedimentos(dm); },
     .kind = TMetadataKind::Procedimentos,
     .catalog = "select count(*) from rdb$procedures where rdb$procedure_name = %1",
     .asked = "P_CLIENTE",
     .longer = "P_CLIENTES",
     .inUse = "P_CLIENTE",
     .quoted = "Meu Procedimento",
     .question = "Eliminar o procedimento ",
     .noun = " Procedimento ",
     .created = " criado!",
     .dropped = " eliminado!",
     .ddl = "GEN_ID(G_CLIENTE",
     .first = "create procedure A_PRIMEIRA as begin end",
     .twoPass = true},
    // Nothing holds a trigger in use; the one made with a name needing quotes is dropped by its name.
    {.label = "Triggers",
     .make = [](TfdmPxo& dm) { return new TfGatilhos(dm); },
     .kind = TMetadataKind::Gatilhos,
     .catalog = "select count(*) from rdb$triggers where rdb$trigger_name = %1",
     .asked = "TR_CLIENTE",
     .longer = "TR_CLIENTES",
     .inUse = "",
     .quoted = "NOVA; DROP X",
     .question = "Eliminar o gatilho ",
     .noun = " Gatilho ",
     .created = " criado!",
     .dropped = " eliminado!",
     .ddl = "UPPER(NEW.NOME)",
     .first = "create trigger A_PRIMEIRA active on connect position 0 as begin end",
     .twoPass = true,
     .fields = {{"edTabela", "T_CLIENTE"}}},
    {.label = "Views",
     .make = [](TfdmPxo& dm) { return new TfVisoes(dm); },
     .kind = TMetadataKind::Visoes,
     .catalog = "select count(*) from rdb$relations where rdb$relation_name = %1",
     .asked = "V_CLIENTE",
     .longer = "V_CLIENTES",
     .inUse = "V_CLIENTE",
     .quoted = "Minha Visao",
     .question = QString::fromUtf8("Eliminar a visão "),
     .noun = QString::fromUtf8(" Visão "),
     .created = " criada!",
     .dropped = " eliminada!",
     .ddl = "T_CLIENTE",
     .first = "create view A_PRIMEIRA as select id from t_clientes",
     .fill =
         [](TObjectEditorForm& editor) {
             static_cast<TfVisoes&>(editor).MemoSQL->setText("select id from t_clientes");
         }},
    {.label = "Functions",
     .make = [](TfdmPxo& dm) { return new TfFuncoes(dm); },
     .kind = TMetadataKind::Funcoes,
     .catalog = "select count(*) from rdb$functions where rdb$function_name = %1",
     .asked = "F_CLIENTE",
     .longer = "F_CLIENTES",
     .inUse = "",
     .quoted = "Minha Funcao",
     .question = QString::fromUtf8("Eliminar a função "),
     .noun = QString::fromUtf8(" Função "),
     .created = " criada!",
     .dropped = " eliminada!",
     .ddl = "fn_cliente",
     .first = "declare external function A_PRIMEIRA returns integer by value entry_point 'a' module_name 'b'",
     .fill = FillFunction},
};

class ObjectEditorTemplate : public ObjectEditorFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& K() const { return GetParam(); }
    TObjectEditorForm& OpenKind(const QString& object = {}) { return Open(K().make, object); }
    QString Count(const QString& name) { return Observed(K().catalog.arg("'" + name + "'")); }
    QString Status() { return Editor().Status(); }
    void ClickTitle(int column) { emit Editor().DBGrid->horizontalHeader()->sectionClicked(column); }
    // Confirms what the panel holds as a user does, with the kind's other fields typed in: a two-pass
    // kind's script is generated afresh and closed in the code editor as it came, then run.
    void Confirm(TObjectEditorForm& editor) {
        for (const auto& [field, text] : K().fields) Type(editor, field, text);
        if (K().fill) K().fill(editor);
        Submit(editor);
    }
    // Confirms the panel as it stands, its other fields already filled.
    void Submit(TObjectEditorForm& editor) {
        if (K().twoPass) Click(editor, "btnEditor");
        Click(editor, "btnConfirmar");
    }
    // The mode a refused create stays in.
    TOperacao CreateMode() const { return K().twoPass ? TOperacao::ScriptWaiting : TOperacao::Create; }
    ScopedCodeEditorRunner FCodeEditor{[](TfEditaSynEdit&) {}};
    void ExpectBrowsing() {
        EXPECT_FALSE(Enabled("edNome") && Editor().operacao == TOperacao::Create);
        EXPECT_TRUE(Enabled("btnExcluir"));
        EXPECT_FALSE(Enabled("btnConfirmar"));
        EXPECT_FALSE(Enabled("btnCancelar"));
        EXPECT_TRUE(Enabled("btnCriar"));
    }
};

}  // namespace

// The asked-for object fills the panel and is the current row, read-only, whatever the list's order;
// only its exact name is it: a longer name that begins with it, or it in another letter case, is
// another object (or none).
TEST_P(ObjectEditorTemplate, ShowsTheAskedObjectAsTheCurrentRow) {
    TObjectEditorForm& editor = OpenKind(K().asked);
    EXPECT_EQ(Name(), K().asked);
    EXPECT_EQ(Current(), K().asked);
    EXPECT_FALSE(Enabled("edNome"));
    ExpectBrowsing();
    EXPECT_EQ(editor.operacao, TOperacao::Browse);
    EXPECT_EQ(Listed().indexOf(K().longer), Listed().indexOf(K().asked) + 1);

    // Descending, the longer name comes first; asked again, the exact one is found.
    ClickTitle(0);
    EXPECT_LT(Listed().indexOf(K().asked), Listed().indexOf(K().longer));
    ClickTitle(0);
    ASSERT_LT(Listed().indexOf(K().longer), Listed().indexOf(K().asked));
    editor.pubMetadado = K().asked;
    editor.MyFormShow();
    EXPECT_EQ(Current(), K().asked);
    EXPECT_EQ(Name(), K().asked);

    // A name of no object (the asked one in small letters, a prefix of it) leaves the panel and the
    // row as they were.
    for (const QString& other : {K().asked.toLower(), K().asked.left(3), QString("NENHUM_OBJETO")}) {
        editor.pubMetadado = other;
        editor.MyFormShow();
        EXPECT_EQ(Current(), K().asked) << other.toStdString();
        EXPECT_EQ(Name(), K().asked) << other.toStdString();
    }
    EXPECT_TRUE(Shown().isEmpty());
}

// Names are exact: objects whose names differ only in letter case are two objects. Each one asked
// for is the one listed as current and shown, and the one dropped, though another matches it in any
// letter case before it in the list.
TEST_P(ObjectEditorTemplate, TwinsInLetterCaseAreTwoObjects) {
    const QStringList twins = {"a_low", "A_LOW", QString::fromUtf8("ação"), QString::fromUtf8("AÇÃO")};
    QStringList made;
    for (const QString& twin : twins)
        made << QString(K().first).replace("A_PRIMEIRA", QuoteIdentifierIfNeeded(3, twin));
    ExecElsewhere(made);
    FDm.RenewIdleTransaction();
    for (const QString& twin : twins) {
        SCOPED_TRACE(twin.toStdString());
        TObjectEditorForm& editor = OpenKind(twin);
        EXPECT_EQ(Current(), twin);
        EXPECT_EQ(Name(), QuoteIdentifierIfNeeded(3, twin));  // as a statement writes it, so read back
        editor.pubMetadado = twin;
        editor.MyFormShow();  // asked again from another row
        EXPECT_EQ(Current(), twin);
    }
    for (const QString& twin : {QString("a_low"), QString::fromUtf8("ação")}) {
        SCOPED_TRACE(twin.toStdString());
        TObjectEditorForm& editor = OpenKind(twin);
        FPrompter.answers = {Prompter::Yes};
        Click(editor, "btnExcluir");
        ExpectShownOnce(Prompter::Confirmation, K().question + QuoteIdentifierIfNeeded(3, twin) + "?");
        EXPECT_EQ(Count(twin), "0");
        EXPECT_EQ(Count(twin.toUpper()), "1");
    }
}

// With other work pending in the shared transaction, a create or a drop asks before it commits that
// work too, naming the step the user took; No sends nothing and leaves the work pending.
TEST_P(ObjectEditorTemplate, PendingWorkIsAskedForNamingTheCreateOrTheDrop) {
    TObjectEditorForm& editor = OpenKind(K().longer);
    FDm.StartDatabase();
    fbtest::ExecSQL(FDm.PxoTransaction, "create table PENDENTE (X integer)");
    const bool feminine = K().created == " criada!";
    const QString noun = K().noun.trimmed().toLower();
    const auto question = [&](const QString& step, const QString& verb, const QString& name) {
        return QString::fromUtf8("A transação tem alterações não confirmadas, que a ") + step +
               (feminine ? " da " : " do ") + noun + " " + name +
               QString::fromUtf8(" confirmará ao terminar ou desfará se falhar.\n\n") + verb +
               (feminine ? " a " : " o ") + noun + " " + name + "?";
    };

    FPrompter.answers = {Prompter::Yes, Prompter::No};
    Click(editor, "btnExcluir");
    EXPECT_EQ(FPrompter.texts(), QStringList({K().question + K().longer + "?",
                                              question(QString::fromUtf8("exclusão"), "Excluir", K().longer)}));
    EXPECT_EQ(FPrompter.messages.back().defaultButton, Prompter::No);
    FPrompter.messages.clear();
    EXPECT_EQ(Count(K().longer), "1");

    Click(editor, "btnCriar");
    Type(editor, "edNome", "novo_2");
    FPrompter.answers = {Prompter::No};
    Confirm(editor);
    EXPECT_EQ(FPrompter.texts(), QStringList{question(QString::fromUtf8("criação"), "Criar", "NOVO_2")});
    FPrompter.messages.clear();
    EXPECT_EQ(Count("NOVO_2"), "0");
    EXPECT_EQ(editor.operacao, CreateMode());
    EXPECT_TRUE(FDm.AlteracoesPendentes());
    FDm.RollbackDatabase();
}

// The editor's own "Sair" asks before an object being created is lost, as the main window's closing
// steps ask: No keeps the editor with what was typed, Yes closes it. Browsing, it closes at once.
TEST_P(ObjectEditorTemplate, SairAsksWhileCreating) {
    TObjectEditorForm& editor = OpenKind(K().asked);
    Click(editor, "btnCriar");
    Type(editor, "edNome", "novo_3");
    FPrompter.answers = {Prompter::No};
    Click(editor, "btnSair");
    ExpectShownOnce(Prompter::Confirmation, QString::fromUtf8("Descartar ") +
                                                (K().created == " criada!" ? "a nova " : "o novo ") +
                                                K().noun.trimmed().toLower() + QString::fromUtf8(" em edição?"));
    EXPECT_FALSE(editor.isHidden());
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_EQ(Name(), "NOVO_3");
    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnSair");
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(editor.isHidden());

    TObjectEditorForm& browsing = OpenKind(K().asked);
    Click(browsing, "btnSair");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(browsing.isHidden());
}

TEST_P(ObjectEditorTemplate, CreatesRefusedKeepsWhatWasTypedThenCreatesCorrected) {
    TObjectEditorForm& editor = OpenKind();
    Click(editor, "btnCriar");
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_EQ(Name(), "");
    EXPECT_TRUE(Enabled("edNome"));
    EXPECT_FALSE(Enabled("btnExcluir"));
    EXPECT_TRUE(Enabled("btnConfirmar"));

    // An existing name: the server's error, the typed name and the create mode kept, the list closed.
    Type(editor, "edNome", K().asked.toLower());
    Confirm(editor);
    ExpectShownOnce(Prompter::Error, K().asked);
    EXPECT_EQ(Status(), QString::fromUtf8(" Instrução rejeitada!"));
    EXPECT_EQ(Name(), K().asked);
    EXPECT_EQ(editor.operacao, CreateMode());
    EXPECT_FALSE(editor.PxoQuery.Active());
    EXPECT_TRUE(Enabled("btnConfirmar"));
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>{K().kind});
    EXPECT_FALSE(FDm.*ObjectKind(K().kind).changed);  // the reload is the one request

    // Leaving the tab and coming back keeps it all.
    editor.RecuperaDados();
    EXPECT_EQ(Name(), K().asked);
    EXPECT_EQ(editor.operacao, CreateMode());
    // So does a step of the main window that would close the editor, when the user keeps it.
    FPrompter.answers = {Prompter::No};
    EXPECT_FALSE(editor.QueryClose(true));
    ASSERT_EQ(FPrompter.texts().size(), 1);
    EXPECT_TRUE(FPrompter.texts()[0].startsWith("Descartar ")) << FPrompter.texts()[0].toStdString();
    FPrompter.messages.clear();
    EXPECT_EQ(Name(), K().asked);
    EXPECT_EQ(editor.operacao, CreateMode());

    // Corrected, the object is made, listed, current and shown read-only.
    Type(editor, "edNome", "  novo_1 ");
    Submit(editor);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Count("NOVO_1"), "1");
    EXPECT_EQ(Status(), K().noun + "NOVO_1" + K().created);
    EXPECT_EQ(editor.operacao, TOperacao::Browse);
    EXPECT_EQ(Current(), "NOVO_1");
    EXPECT_EQ(Name(), "NOVO_1");
    EXPECT_EQ(editor.pubMetadado, "NOVO_1");
    ExpectBrowsing();
    EXPECT_EQ(FMain.reloaded.size(), 2);
}

// A name that is no regular upper-case one is written as a quoted identifier, in the statement, the
// name box and the messages alike, and such an object of the list is dropped by its own name.
TEST_P(ObjectEditorTemplate, NamesNeedingQuotes) {
    TObjectEditorForm& editor = OpenKind();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "nova; drop x");
    Confirm(editor);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Count("NOVA; DROP X"), "1");
    EXPECT_EQ(Current(), "NOVA; DROP X");

    GoTo(K().quoted);
    const QString written = QuoteIdentifierIfNeeded(3, K().quoted);
    EXPECT_EQ(Name(), written);
    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, K().question + written + "?");
    EXPECT_EQ(Count(K().quoted), "0");
    EXPECT_EQ(Status(), K().noun + written + K().dropped);
}

TEST_P(ObjectEditorTemplate, DropsAndIsRefusedAnObjectInUse) {
    TObjectEditorForm& editor = OpenKind(K().longer);
    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, K().question + K().longer + "?");
    EXPECT_EQ(Count(K().longer), "0");
    EXPECT_EQ(Status(), K().noun + K().longer + K().dropped);
    EXPECT_FALSE(Listed().contains(K().longer));
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>{K().kind});

    // Refused: the error, the status as it was, the list and the tree reloaded all the same.
    int changes = 1;
    if (!K().inUse.isEmpty()) {
        if (K().inUseSystem) ClickTitle(0);
        editor.pubMetadado = K().inUse;
        editor.MyFormShow();
        FPrompter.answers = {Prompter::Yes};
        Click(editor, "btnExcluir");
        const QStringList shown = Shown();
        ASSERT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
        EXPECT_EQ(shown[0], K().question + K().inUse + "?");
        EXPECT_EQ(Count(K().inUse), "1");
        EXPECT_EQ(Status(), K().noun + K().longer + K().dropped);
        EXPECT_TRUE(editor.PxoQuery.Active());
        EXPECT_EQ(Listed().contains(K().inUse), !K().inUseSystem);  // the kind's own list again
        EXPECT_EQ(FMain.reloaded.size(), ++changes);
    }

    // Declined, nothing is sent.
    FPrompter.answers = {Prompter::No};
    Click(editor, "btnExcluir");
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(FMain.reloaded.size(), changes);
}

// Only an object of the list is dropped: a typed name of none is refused before any question.
TEST_P(ObjectEditorTemplate, DropsNothingThatIsNotListed) {
    TObjectEditorForm& editor = OpenKind(K().asked);
    editor.RecuperaDados();
    // Browse mode after a list refresh: a name can be typed, but for a kind whose list leaves it alone.
    ASSERT_EQ(Enabled("edNome"), editor.Kind().listEnablesName);
    if (!editor.Kind().listEnablesName) return;
    Type(editor, "edNome", "X; DROP TABLE T_CLIENTE");
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Custom, "X; DROP TABLE T_CLIENTE");
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    EXPECT_EQ(Observed("select count(*) from rdb$relations where rdb$relation_name = 'T_CLIENTE'"), "1");
}

TEST_P(ObjectEditorTemplate, AnEmptyNameSendsNothing) {
    TObjectEditorForm& editor = OpenKind();
    const QStringList before = Listed();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "   ");
    Click(editor, "btnConfirmar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O campo \"Nome\" deve conter valor!"));
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_TRUE(FMain.reloaded.isEmpty());
    editor.operacao = TOperacao::Browse;
    editor.RecuperaDados();
    EXPECT_EQ(Listed(), before);
}

// A list reads no object's blob, in its own order or by any column clicked: the server describes
// none of its columns as one. The detail of the one object shown reads its blobs. A list with blob
// columns comes a row per round trip and each blob with round trips of its own: the editor of a
// database of 1,500 triggers took seconds to find the one asked for.
TEST_P(ObjectEditorTemplate, TheListSelectsNoBlobColumn) {
    TObjectEditorForm& editor = OpenKind(K().asked);
    const auto blobColumns = [&] {
        TPxoSQL described;
        described.SetDatabase(&FDm.PxoDatabase);
        described.SetTransaction(&FDm.PxoTransaction);
        described.SQL().SetText(editor.PxoQuery.SQL().Text());
        described.Prepare();
        QStringList blobs;
        for (int i = 0; i < described.Current().Count(); ++i)
            if (described.Current()[i].SQLType() == SQL_BLOB) blobs << described.Current()[i].Name();
        return blobs;
    };
    EXPECT_EQ(blobColumns(), QStringList());
    const int columns = editor.PxoQuery.FieldCount();
    ASSERT_GT(columns, 0);
    for (int column = 0; column < columns; ++column) {
        ClickTitle(column);
        EXPECT_EQ(blobColumns(), QStringList()) << "ordered by column " << column;
    }
}

TEST_P(ObjectEditorTemplate, TheDDLTabFollowsTheListAndGoesToTheScriptEditor) {
    TObjectEditorForm& editor = OpenKind(K().asked);
    Choose(editor, "PageControl", "tabDDL");
    EXPECT_TRUE(editor.Editor->text().contains(K().ddl)) << editor.Editor->text().toStdString();
    EXPECT_FALSE(editor.Editor->text().contains(K().longer));

    // The DDL navigator moves the list and the text follows.
    editor.DBNavigatorDDL->BtnClick(nbNext);
    EXPECT_EQ(Current(), K().longer);
    EXPECT_TRUE(editor.Editor->text().contains(K().longer)) << editor.Editor->text().toStdString();

    Click(editor, editor.Kind().copyButtonName);
    ASSERT_EQ(FMain.scripts.size(), 1);
    EXPECT_TRUE(FMain.scripts[0].contains(K().longer));

    // In create mode the tab shows nothing new.
    Choose(editor, "PageControl", "tabLista");
    Click(editor, "btnCriar");
    editor.PageControl->setCurrentWidget(editor.tabDDL);
    EXPECT_TRUE(editor.Editor->text().contains(K().longer));
}

TEST_P(ObjectEditorTemplate, LeavingAndReenteringTheTab) {
    TObjectEditorForm& editor = OpenKind(K().longer);
    // Browse mode: the list is read again, with an object made elsewhere; the object shown stays
    // shown, for coming back chooses no other. Once it is gone, the first row is shown.
    ExecElsewhere({K().first});
    FDm.RenewIdleTransaction();
    editor.RecuperaDados();
    EXPECT_EQ(Listed().value(0), "A_PRIMEIRA");
    EXPECT_EQ(Current(), K().longer);
    EXPECT_EQ(Name(), K().longer);
    editor.pubMetadado = "A_PRIMEIRA";
    editor.MyFormShow();
    ExecElsewhere({ObjectEditorStatements::Drop(K().kind, 3, "A_PRIMEIRA")});
    FDm.RenewIdleTransaction();
    editor.RecuperaDados();
    EXPECT_EQ(Current(), Listed().value(0));
    EXPECT_EQ(Name(), QuoteIdentifierIfNeeded(3, Current()));

    // Cancelled right after showing: the panel stays cleared while scrolling, until the tab is entered.
    TObjectEditorForm& fresh = OpenKind(K().asked);
    Click(fresh, "btnCriar");
    Click(fresh, "btnCancelar");
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(fresh.operacao, TOperacao::Cancelled);
    fresh.DBNavigator->BtnClick(nbNext);
    EXPECT_EQ(Name(), "");
    fresh.RecuperaDados();
    EXPECT_EQ(fresh.operacao, TOperacao::Browse);
    fresh.DBNavigator->BtnClick(nbNext);
    EXPECT_EQ(Name(), QuoteIdentifierIfNeeded(3, Current()));

    // Cancelled after scrolling: back to the row last shown, its attributes loaded.
    Click(fresh, "btnCriar");
    Type(fresh, "edNome", "DIGITADO");
    Click(fresh, "btnCancelar");
    EXPECT_EQ(fresh.operacao, TOperacao::Browse);
    EXPECT_EQ(Name(), QuoteIdentifierIfNeeded(3, Current()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectEditorTemplate, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.label); });

namespace {

// A sequence kind that adds its part to every step of the template and calls the template nowhere.
// Each part records itself with the mode it found.
class TStepsKind final : public TObjectEditorForm {
public:
    TStepsKind(TfdmPxo& dm, const TEditorKind& kind) : TObjectEditorForm(dm, kind) { Build(); }

    QStringList steps;
    bool firstPassDone = false;  // the first Confirmar is the kind's own pass, the second creates
    QLineEdit* edExtra{};

protected:
    void buildPanel(QGridLayout& panel) override {
        edExtra = new QLineEdit(pnlParametros);
        edExtra->setObjectName("edExtra");
        panel.addWidget(edExtra, 1, 1);
    }
    QString ListStatement(TListOrder order) const override { return ObjectCatalogStatements::SequenceList(order); }
    QString DetailStatement(const QString& name) const override {
        return ObjectCatalogStatements::SequenceDetail(name);
    }
    void ShowDetail(TPxoQuery& /*row*/) override {}
    QString CreateStatement() override { return ObjectStatements::CreateSequence(Dialect(), NewName()); }
    QList<QWidget*> Campos() const override { return {edNome, edExtra}; }

    void ClearKindFields() override {
        Record("clear");
        edExtra->setText("extra");
    }
    void EnableKindControls() override { Record("enable"); }
    void DisableKindControls() override { Record("disable"); }
    void StartKindCreate() override { Record("start"); }
    void CancelKindCreate() override { Record("cancel"); }
    void CloseKind() override { Record("close"); }
    bool ReadyToCreate() override {
        Record("ready");
        return std::exchange(firstPassDone, true);
    }

private:
    void Record(const QString& step) { steps << step + " " + OperacaoText(operacao); }
};

class ObjectEditorSteps : public ObjectEditorFixture {
protected:
    TStepsKind& OpenSteps(const QString& object) {
        const TEditorKind kind = TfGeradores(FDm).Kind();
        return static_cast<TStepsKind&>(Open([&](TfdmPxo& dm) { return new TStepsKind(dm, kind); }, object));
    }
    QStringList Taken(TStepsKind& editor) { return std::exchange(editor.steps, {}); }
    QString Count(const QString& name) {
        return Observed("select count(*) from rdb$generators where rdb$generator_name = '" + name + "'");
    }
};

}  // namespace

// The template does its own part of each step whatever a kind adds, and the kind's part runs after
// it, in the mode the template left.
TEST_F(ObjectEditorSteps, TheTemplatesPartRunsBeforeTheKinds) {
    TStepsKind& editor = OpenSteps("G_CLIENTE");
    EXPECT_EQ(Taken(editor), QStringList{"disable "});
    EXPECT_EQ(Name(), "G_CLIENTE");
    EXPECT_FALSE(Enabled("edExtra"));
    EXPECT_FALSE(Enabled("btnConfirmar"));

    Click(editor, "btnCriar");
    EXPECT_EQ(Taken(editor), QStringList({"clear +", "enable +", "start +"}));
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(editor.edExtra->text(), "extra");
    EXPECT_TRUE(Enabled("edNome"));
    EXPECT_TRUE(Enabled("edExtra"));
    EXPECT_TRUE(Enabled("btnConfirmar"));
    EXPECT_FALSE(Enabled("btnExcluir"));

    // The kind's first pass keeps the create back; the next Confirmar runs it.
    Type(editor, "edNome", "novo_passo");
    Click(editor, "btnConfirmar");
    EXPECT_EQ(Taken(editor), QStringList{"ready +"});
    EXPECT_EQ(Count("NOVO_PASSO"), "0");
    EXPECT_EQ(editor.operacao, TOperacao::Create);
    Click(editor, "btnConfirmar");
    EXPECT_EQ(Taken(editor), QStringList({"ready +", "clear ", "disable "}));
    EXPECT_EQ(Count("NOVO_PASSO"), "1");
    EXPECT_EQ(editor.Status(), QString::fromUtf8(" Sequência NOVO_PASSO criada!"));
    EXPECT_EQ(Current(), "NOVO_PASSO");
    EXPECT_FALSE(Enabled("edExtra"));

    // Given up, the create returns to the row last shown before the kind's part runs.
    Click(editor, "btnCriar");
    Taken(editor);
    Click(editor, "btnCancelar");
    EXPECT_EQ(Taken(editor), QStringList({"clear Cancelar", "disable Cancelar", "cancel "}));
    EXPECT_EQ(Name(), "NOVO_PASSO");
    EXPECT_FALSE(Enabled("edExtra"));
    EXPECT_FALSE(Enabled("btnCancelar"));

    Click(editor, "btnSair");
    EXPECT_EQ(Taken(editor), QStringList{"close "});
    EXPECT_FALSE(editor.PxoQuery.Active());
}

// The mode's markers, as messages and test output show them.
// The list is read in parts only until the object asked for shows by its exact name; a name the
// list does not hold (the object's in another letter case, a prefix of it) has it read whole, and
// leaves the row and the panel as they were. Shown on the sequences: the template finds every kind's
// object the same way.
class LongList : public ObjectEditorFixture {};

TEST_F(LongList, ReadsOnlyUntilTheExactNameShows) {
    constexpr int kObjects = 700;
    QStringList made;
    for (int i = 0; i < kObjects; ++i) made << QString("create sequence G_%1").arg(i, 4, 10, QChar('0'));
    ExecElsewhere(made);
    FDm.RenewIdleTransaction();
    TObjectEditorForm& editor = Open([](TfdmPxo& dm) { return new TfGeradores(dm); }, "G_0300");
    EXPECT_EQ(Current(), "G_0300");
    EXPECT_EQ(Name(), "G_0300");
    EXPECT_LT(editor.PxoQuery.ViewRowCount(), kObjects);  // the rows after it were not read

    const struct {
        QString asked;
        QString found;
    } cases[] = {
        {"G_0650", "G_0650"},
        {"g_0660", "G_0650"},  // another letter case names no object here
        {"G_069", "G_0650"},   // nor does a prefix
        {"G_0100", "G_0100"},  // back to a row read before
    };
    for (const auto& c : cases) {
        editor.pubMetadado = c.asked;
        editor.MyFormShow();
        EXPECT_EQ(Current(), c.found) << c.asked.toStdString();
        EXPECT_EQ(Name(), c.found) << c.asked.toStdString();
    }
    EXPECT_FALSE(editor.PxoQuery.ViewCanFetchMore());  // read whole for the names it does not hold
}

TEST(EditorMode, Markers) {
    const std::pair<TOperacao, QString> markers[] = {{TOperacao::Browse, ""},
                                                     {TOperacao::FirstLoad, "get"},
                                                     {TOperacao::Create, "+"},
                                                     {TOperacao::ScriptWaiting, "++"},
                                                     {TOperacao::Cancelled, "Cancelar"}};
    for (const auto& [mode, text] : markers) EXPECT_EQ(OperacaoText(mode), text);
}
