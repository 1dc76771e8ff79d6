// The role editor's own fields and texts: the user roles until a title is clicked, then every role
// with its owner; the read-only owner; the privileges button and its check; the list's layout kept
// per role asked for; showing anew after a grant. What every kind shares is tested on the template.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include "IniFile.h"
#include "ObjectEditorFixture.h"
#include "uPapeis.h"

namespace {

class Papeis : public ObjectEditorFixture {
protected:
    TfPapeis& OpenRoles(const QString& object = {}) {
        return dynamic_cast<TfPapeis&>(Open([](TfdmPxo& dm) { return new TfPapeis(dm); }, object));
    }
    TfPapeis& Roles() { return dynamic_cast<TfPapeis&>(Editor()); }
    QString Owner() { return Find<TbsEdit>(Editor(), "edDono")->text().trimmed(); }
    void ClickTitle(int column) { emit Editor().DBGrid->horizontalHeader()->sectionClicked(column); }
    QStringList Columns() {
        QStringList names;
        for (int column = 0; column < Editor().DBGrid->ColumnCount(); ++column)
            names << Editor().DBGrid->ColumnField(column)->FieldName();
        return names;
    }
    // What the list's current row shows in a column.
    QString Cell(const QString& field) { return Editor().PxoQuery.FieldByName(field)->AsString().trimmed(); }
};

}  // namespace

TEST_F(Papeis, TextsAndControls) {
    TfPapeis& editor = OpenRoles("R_CLIENTE");
    EXPECT_EQ(editor.objectName(), "fPapeis");
    EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Papéis"));
    EXPECT_EQ(editor.HelpContext, 48);
    EXPECT_EQ(Find<QLabel>(editor, "StaticText")->text(), QString::fromUtf8("  Administrar Papéis"));
    EXPECT_EQ(Find<QAction>(editor, "btnCriar")->toolTip(), "Criar Papel");
    EXPECT_EQ(Find<QAction>(editor, "btnExcluir")->toolTip(), "Excluir Papel");
    EXPECT_EQ(Find<QAction>(editor, "btnGrants")->toolTip(), QString::fromUtf8("Conceder Privilégios"));
    EXPECT_EQ(editor.ToolBar->actions().last(), editor.btnGrants);
    EXPECT_EQ(Find<QLabel>(editor, "lblDono")->text(), "Dono");

    // The owner box is read only and passed by Tab, in every mode.
    EXPECT_EQ(Name(), "R_CLIENTE");
    EXPECT_EQ(Owner(), "SYSDBA");
    EXPECT_TRUE(editor.edDono->isReadOnly());
    EXPECT_EQ(editor.edDono->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(editor.edDono->CharCase(), ecUpperCase);

    // The privileges button is on while browsing, as Excluir is, and off while creating.
    EXPECT_TRUE(editor.ToolBar->widgetForAction(editor.btnGrants)->isVisible());
    EXPECT_TRUE(Enabled("btnGrants"));
    Click(editor, "btnCriar");
    EXPECT_EQ(Owner(), "");
    EXPECT_TRUE(Enabled("edNome"));
    EXPECT_FALSE(Enabled("btnGrants"));
    Click(editor, "btnCancelar");
    EXPECT_TRUE(Enabled("btnGrants"));
}

// The system role is left out of the list until a title is clicked; the sorted list holds every
// role with its owner, and entering the tab again gives the user roles back.
TEST_F(Papeis, SystemRolesAndOwnersOnlyInTheSortedList) {
    TfPapeis& editor = OpenRoles("R_CLIENTE");
    EXPECT_EQ(Listed(), QStringList({"Meu Papel", "R_CLIENTE", "R_CLIENTES"}));
    EXPECT_EQ(Columns(), QStringList({"RDB$ROLE_NAME"}));

    ClickTitle(0);
    EXPECT_EQ(Listed(), QStringList({"Meu Papel", "RDB$ADMIN", "R_CLIENTE", "R_CLIENTES"}));
    EXPECT_EQ(Columns(), QStringList({"RDB$ROLE_NAME", "RDB$OWNER_NAME"}));
    GoTo("RDB$ADMIN");
    EXPECT_EQ(Cell("RDB$OWNER_NAME"), "SYSDBA");
    EXPECT_EQ(Name(), "RDB$ADMIN");  // browsing loads the row's detail
    EXPECT_EQ(Owner(), "SYSDBA");

    // By the owner column, the system role still there.
    ClickTitle(1);
    EXPECT_EQ(Listed().size(), 4);
    EXPECT_EQ(Columns().size(), 2);

    editor.RecuperaDados();
    EXPECT_EQ(Listed(), QStringList({"Meu Papel", "R_CLIENTE", "R_CLIENTES"}));
    EXPECT_EQ(Columns(), QStringList({"RDB$ROLE_NAME"}));
}

TEST_F(Papeis, CreatesAndDropsWithTheRoleTexts) {
    TfPapeis& editor = OpenRoles();
    Click(editor, "btnCriar");
    Type(editor, "edNome", "r");
    Click(editor, "btnConfirmar");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(editor.Status(), " Papel R criado!");
    EXPECT_EQ(Observed("select rdb$owner_name from rdb$roles where rdb$role_name = 'R'").trimmed(), "SYSDBA");
    EXPECT_EQ(Current(), "R");
    EXPECT_EQ(Owner(), "SYSDBA");

    FPrompter.answers = {Prompter::Yes};
    Click(editor, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, "Eliminar  o papel R?");
    EXPECT_EQ(editor.Status(), " Papel R eliminado!");
    EXPECT_EQ(Observed("select count(*) from rdb$roles where rdb$role_name = 'R'"), "0");
    EXPECT_EQ(FMain.reloaded, QList<TMetadataKind>({TMetadataKind::Papeis, TMetadataKind::Papeis}));
    EXPECT_FALSE(FDm.MetadadosPapeisAlterados);  // the reload is the one request
}

// Without a role in the name box the privileges step only says so; the name box takes the focus
// when it can.
TEST_F(Papeis, PrivilegesNeedARole) {
    TfPapeis& editor = OpenRoles("R_CLIENTE");
    Show(editor);
    Click(editor, "btnCriar");
    Type(editor, "edNome", "  ");
    editor.DBGrid->setFocus();
    editor.btnGrantsClick();
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não há papel selecionado!"));
    EXPECT_TRUE(editor.edNome->hasFocus());

    // Cancelled right after showing: empty and disabled, so the focus stays where it was.
    Click(editor, "btnCancelar");
    ASSERT_FALSE(Enabled("edNome"));
    editor.DBGrid->setFocus();
    editor.btnGrantsClick();
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Não há papel selecionado!"));
    EXPECT_TRUE(editor.DBGrid->hasFocus());
    EXPECT_TRUE(FMain.reloaded.isEmpty());
}

// The list's column widths are kept under the role asked for: another role starts from the widths
// its columns declare, and the first role's come back with it.
TEST_F(Papeis, TheListLayoutIsKeptPerRoleAskedFor) {
    TfPapeis& editor = OpenRoles("R_CLIENTE");
    const int declared = editor.DBGrid->ColumnWidth(0);
    ASSERT_NE(declared, 123);
    editor.DBGrid->SetColumnWidth(0, 123);
    QTest::mouseRelease(editor.DBGrid->horizontalHeader()->viewport(), Qt::LeftButton);  // the user let go of it
    EXPECT_EQ(TIniFile(FDm.folderPerfis + "fPapeis.ini").ReadString("DBGridR_CLIENTE#MYDB", "RDB$ROLE_NAME", ""),
              "1;123");

    editor.pubMetadado = "R_CLIENTES";  // as the main window asks for another role
    editor.Refresh();
    EXPECT_EQ(editor.DBGrid->ColumnWidth(0), declared);
    // Nothing is written for a layout the user did not change.
    EXPECT_FALSE(TIniFile(FDm.folderPerfis + "fPapeis.ini").SectionExists("DBGridR_CLIENTES#MYDB"));

    editor.pubMetadado = "R_CLIENTE";
    editor.Refresh();
    EXPECT_EQ(editor.DBGrid->ColumnWidth(0), 123);
}

// After a grant or revoke on all objects the form is shown anew on the same list query: the list
// read again, the asked-for role current and read-only; without one nothing changes.
TEST_F(Papeis, AfterGrantsShowsTheFormAnew) {
    TfPapeis& editor = OpenRoles("R_CLIENTE");
    ClickTitle(0);  // every role, the first one shown
    editor.pubMetadado = "R_CLIENTES";

    FDm.GrantOK = false;
    editor.AfterGrants();
    EXPECT_TRUE(Listed().contains("RDB$ADMIN"));
    EXPECT_EQ(Name(), "\"Meu Papel\"");

    // The privilege editor's grant ended the transaction; another program made a role meanwhile.
    ExecElsewhere({"create role A_PRIMEIRA"});
    FDm.RenewIdleTransaction();
    FDm.GrantOK = true;
    editor.AfterGrants();
    EXPECT_EQ(Listed(), QStringList({"A_PRIMEIRA", "Meu Papel", "R_CLIENTE", "R_CLIENTES"}));
    EXPECT_EQ(Current(), "R_CLIENTES");
    EXPECT_EQ(Name(), "R_CLIENTES");
    EXPECT_EQ(Owner(), "SYSDBA");
    EXPECT_EQ(editor.operacao, TOperacao::Browse);
    EXPECT_FALSE(Enabled("edNome"));
    EXPECT_FALSE(Enabled("btnConfirmar"));
    EXPECT_TRUE(Enabled("btnExcluir"));
    EXPECT_EQ(editor.DBGrid->DataSource(), &editor.DataSource);
    EXPECT_EQ(editor.DataSource.DataSet(), &editor.PxoQuery);
}
