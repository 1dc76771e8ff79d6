// The privilege editor driven as a user drives it on the grants fixture database: the grantee and its
// kind, the rights each page reads back, one object's rights rewritten, everything on all objects of
// a page, and the server's refusals shown as errors with nothing of the refused script left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "FormFixture.h"
#include "ModalRunner.h"
#include "PxoUtils.h"
#include "QtPrinters.h"
#include "bsStatusBar.h"
#include "uGrants.h"

namespace {

const QString kDone = QString::fromUtf8("Instrução executada.");

class Grants : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("grants.fdb", {"GrantsFixture.sql"});
        Connect();
    }
    void TearDown() override {
        FForm.reset();
        FormFixture::TearDown();
    }

    // The form as a caller leaves it before showing it, then shown.
    TfGrants& Open(const QString& kind, const QString& grantee, const QStringList& users = {}) {
        FForm = std::make_unique<TfGrants>(FDm);
        FForm->SetGranteeKind(kind);
        FForm->SetNomeObjeto(grantee);
        FForm->pubListBox = users;
        Show(*FForm);
        return *FForm;
    }
    TfGrants& Form() { return *FForm; }

    // The names a box offers, as exact names: each item shows one written as a statement writes it.
    QStringList Items(const QString& box) {
        const QComboBox* combo = Find<QComboBox>(Form(), box);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant name = combo->itemData(i);
            const QString shown = combo->itemText(i);
            EXPECT_EQ(shown, W(ReadTypedName(3, shown).name)) << shown.toStdString();
            items << (name.isValid() ? name.toString() : ReadTypedName(3, shown).name);
        }
        return items;
    }
    QString Text(const QString& box) { return Find<QComboBox>(Form(), box)->currentText(); }
    // The name a name box holds, exactly.
    QString Named(const QString& box) { return ReadTypedName(3, Text(box)).name; }
    // A name as the boxes show it and read it typed.
    static QString W(const QString& name) { return QuoteIdentifierIfNeeded(3, name); }
    bool Checked(const QString& name) { return Find<QAbstractButton>(Form(), name)->isChecked(); }
    // The ticked boxes among these, by name.
    QStringList Ticked(const QStringList& names) {
        QStringList ticked;
        for (const QString& name : names)
            if (Checked(name)) ticked << name;
        return ticked;
    }
    void Tick(const QStringList& names) {
        for (const QString& name : names)
            if (!Checked(name)) Click(Form(), name);
    }
    void Untick(const QStringList& names) {
        for (const QString& name : names)
            if (Checked(name)) Click(Form(), name);
    }
    // The grantee's rights on the object as committed: "S0,I1", letters in order.
    QString Stored(const QString& grantee, const QString& object) {
        const QString rows = Observed(
            "select list(p, ',') from (select trim(rdb$privilege) || rdb$grant_option as p from rdb$user_privileges"
            " where rdb$user = " +
            QuotedLiteral(grantee) + " and rdb$relation_name = " + QuotedLiteral(object) + " order by 1)");
        return rows == "<null>" ? QString() : rows;
    }

    std::unique_ptr<TfGrants> FForm;
};

const QStringList kTableBoxes = {
    "chkSelect",     "chkSelectWithGrantOption",    "chkInsert", "chkInsertWithGrantOption",
    "chkUpdate",     "chkUpdateWithGrantOption",    "chkDelete", "chkDeleteWithGrantOption",
    "chkReferences", "chkReferencesWithGrantOption"};

QStringList ViewBoxes() {
    QStringList boxes;
    for (const QString& box : kTableBoxes) boxes << box + "2";
    return boxes;
}

}  // namespace

// Opened for a trigger: its kind, every trigger listed, the trigger shown; the ticked option boxes
// are taken away before the grants go, and the server keeps select and insert without option.
TEST_F(Grants, TriggerGranteeGetsNoGrantOption) {
    TfGrants& form = Open("Gatilho", "TR");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Conceder Privilégios (Grants)"));
    EXPECT_EQ(form.HelpContext, 320);
    EXPECT_EQ(Text("cbTipoObjeto"), "Gatilho");
    EXPECT_EQ(Items("cbObjeto"), QStringList({"TR", "Tr Pedidos"}));
    EXPECT_EQ(Named("cbObjeto"), "TR");
    EXPECT_EQ(form.PageMetadados->currentIndex(), 0);
    EXPECT_EQ(Items("cbTabelas"), QStringList({"CLIENTES", "Pedidos'X"}));
    EXPECT_EQ(Items("cbVisoes"), QStringList({"V_CLIENTES", QString::fromUtf8("Visão Pedidos")}));
    EXPECT_EQ(Items("cbProcedimentos"), QStringList({"Calc'X", "P_CALC"}));
    EXPECT_EQ(Items("cbPapeis"), QStringList({"Meu Papel", "R_VENDAS"}));
    EXPECT_EQ(form.StatusBar->Panels()[0].Text(), " Banco: grants.fdb");
    EXPECT_EQ(form.StatusBar->Panels()[1].Text(), QString::fromUtf8(" Usuário: SYSDBA"));
    EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());

    Tick({"chkSelect", "chkSelectWithGrantOption", "chkInsert", "chkInsertWithGrantOption"});
    Click(form, "radMarcarTabelas");
    Click(form, "radDesmarcarTabelas");  // a radio left checked by the page is cleared by the confirm
    Tick({"chkSelect", "chkSelectWithGrantOption", "chkInsert", "chkInsertWithGrantOption"});
    Click(form, "btnConfirmarTabela");
    ExpectShownOnce(Prompter::Custom, kDone);
    EXPECT_EQ(Stored("TR", "CLIENTES"), "I0,S0");
    EXPECT_EQ(Ticked(kTableBoxes), QStringList({"chkSelect", "chkInsert"}));
    EXPECT_FALSE(Checked("radMarcarTabelas"));
    EXPECT_FALSE(Checked("radDesmarcarTabelas"));
    EXPECT_FALSE(FDm.GrantOK);

    // Entering the table box reads the rights again: another program's grant shows.
    ExecElsewhere({"grant delete on CLIENTES to trigger TR"});
    form.chkSelect->setFocus();
    form.cbTabelas->setFocus();
    EXPECT_EQ(Ticked(kTableBoxes), QStringList({"chkSelect", "chkInsert", "chkDelete"}));
}

// A user's rights are read back per object; confirming with nothing ticked takes them all away, and
// the boxes read unticked afterwards; another grantee's rights on the object stay.
TEST_F(Grants, NothingTickedRevokesEverythingOnTheObject) {
    ExecElsewhere({"grant select, update on CLIENTES to U with grant option", "grant delete on CLIENTES to U",
                   "grant select on CLIENTES to W"});
    TfGrants& form = Open("Usuário", "U");
    EXPECT_EQ(Items("cbObjeto"), QStringList({"PUBLIC"}));
    EXPECT_EQ(Named("cbObjeto"), "U");
    EXPECT_EQ(Ticked(kTableBoxes), QStringList({"chkSelect", "chkSelectWithGrantOption", "chkUpdate",
                                                "chkUpdateWithGrantOption", "chkDelete"}));
    EXPECT_EQ(form.StatusBar->Panels()[2].Text(), "");

    // Another table reads its own rights (none); back on CLIENTES they are read again.
    Choose(form, "cbTabelas", W("Pedidos'X"));
    EXPECT_EQ(form.StatusBar->Panels()[2].Text(), " " + W("Pedidos'X"));
    EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());
    Choose(form, "cbTabelas", W("CLIENTES"));
    EXPECT_EQ(Ticked(kTableBoxes).size(), 5);

    Click(form, "radDesmarcarTabelas");
    EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());
    Click(form, "btnConfirmarTabela");
    ExpectShownOnce(Prompter::Custom, kDone);
    EXPECT_EQ(Stored("U", "CLIENTES"), "");
    EXPECT_EQ(Stored("W", "CLIENTES"), "S0");
    Choose(form, "cbTabelas", W("Pedidos'X"));
    Choose(form, "cbTabelas", W("CLIENTES"));
    EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());

    // "Marcar todos" ticks all ten, and confirming grants all five with the option.
    Click(form, "radMarcarTabelas");
    EXPECT_EQ(Ticked(kTableBoxes), kTableBoxes);
    Click(form, "btnConfirmarTabela");
    ExpectShownOnce(Prompter::Custom, kDone);
    EXPECT_EQ(Stored("U", "CLIENTES"), "D1,I1,R1,S1,U1");
}

// Membership of a role: with the admin option, then without it, then none; the reload shows what
// the server keeps. A role grantee's membership is never changed from here.
TEST_F(Grants, RoleMembershipOfAUser) {
    TfGrants& form = Open("Usuário", "U");
    Choose(form, "PageMetadados", "tabPapeis");
    Choose(form, "cbPapeis", W("R_VENDAS"));
    const QStringList boxes = {"chkMember", "chkMemberWithAdminOption"};
    EXPECT_TRUE(Ticked(boxes).isEmpty());
    const struct {
        QStringList ticked;
        QString stored;
    } cases[] = {
        {{"chkMember", "chkMemberWithAdminOption"}, "M2"},
        {{"chkMember"}, "M0"},
        {{}, ""},
        // The admin option alone: no membership, and the option box is cleared.
        {{"chkMemberWithAdminOption"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked.join(",").toStdString());
        Untick(boxes);
        Tick(c.ticked);
        Click(form, "btnConfirmarPapel");
        ExpectShownOnce(Prompter::Custom, kDone);
        EXPECT_EQ(Stored("U", "R_VENDAS"), c.stored);
        Choose(form, "cbPapeis", W("Meu Papel"));
        Choose(form, "cbPapeis", W("R_VENDAS"));
        EXPECT_EQ(Ticked(boxes).join(","), c.stored.isEmpty() ? "" : c.ticked.join(","));
    }

    Choose(form, "cbTipoObjeto", "Papel");
    Choose(form, "cbObjeto", W("Meu Papel"));
    Tick(boxes);
    Click(form, "btnConfirmarPapel");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Stored("Meu Papel", "R_VENDAS"), "");
}

// Revoking everything on all views: the views' rights are gone, GrantOK is set, the page reads its
// first view again and the group's radios are cleared. The grant radio offers the option box; the
// revoke radio takes it away.
TEST_F(Grants, AllViewsAndAllProceduresThroughTheSharedTransaction) {
    ExecElsewhere({"grant all on V_CLIENTES to U", "grant select on \"Visão Pedidos\" to U with grant option"});
    TfGrants& form = Open("Usuário", "U");
    Choose(form, "PageMetadados", "tabVisoes");
    Choose(form, "cbVisoes", W(QString::fromUtf8("Visão Pedidos")));
    EXPECT_EQ(Ticked(ViewBoxes()), QStringList({"chkSelect2", "chkSelectWithGrantOption2"}));

    // Confirm does nothing without a radio.
    Click(form, "btnConfirmarVisoes");
    EXPECT_TRUE(Shown().isEmpty());

    Click(form, "chkGrantAllVisoes");
    EXPECT_TRUE(form.chkViewsWithGrantOption->isEnabled());
    Click(form, "chkViewsWithGrantOption");
    Click(form, "chkRevokeAllVisoes");
    EXPECT_FALSE(form.chkViewsWithGrantOption->isEnabled());
    EXPECT_FALSE(form.chkViewsWithGrantOption->isChecked());
    Click(form, "btnConfirmarVisoes");
    ExpectShownOnce(Prompter::Custom, kDone);
    EXPECT_TRUE(FDm.GrantOK);
    EXPECT_EQ(Stored("U", "V_CLIENTES"), "");
    EXPECT_EQ(Stored("U", QString::fromUtf8("Visão Pedidos")), "");
    EXPECT_EQ(Named("cbVisoes"), "V_CLIENTES");
    EXPECT_EQ(form.StatusBar->Panels()[2].Text(), " V_CLIENTES");
    EXPECT_TRUE(Ticked(ViewBoxes()).isEmpty());
    EXPECT_FALSE(Checked("chkGrantAllVisoes"));
    EXPECT_FALSE(Checked("chkRevokeAllVisoes"));

    Click(form, "chkGrantAllProcedimentos");
    Click(form, "chkProceduresWithGrantOption");
    Click(form, "btnConfirmarProcedimentos");
    ExpectShownOnce(Prompter::Custom, kDone);
    EXPECT_EQ(Stored("U", "Calc'X"), "X1");
    EXPECT_EQ(Stored("U", "P_CALC"), "X1");
    EXPECT_EQ(Ticked({"chkExecute", "chkExecuteWithGrantOption"}),
              QStringList({"chkExecute", "chkExecuteWithGrantOption"}));
}

// All tables go through the data module's runner, a commit per statement: a refused statement keeps
// those before it, shows the server's error and no success, and leaves GrantOK as it was.
TEST_F(Grants, AllTablesCommitEachStatement) {
    ExecElsewhere({"create table ZZ_TEMP (ID integer)"});
    TfGrants& form = Open("Usuário", "o'Brien");
    EXPECT_EQ(Items("cbTabelas"), QStringList({"CLIENTES", "Pedidos'X", "ZZ_TEMP"}));
    Click(form, "chkGrantAllTabelas");
    Click(form, "chkTablesWithGrantOption");
    Choose(form, "cbTabelas", W("ZZ_TEMP"));
    Click(form, "btnConfirmarTabelas");
    ExpectShownOnce(Prompter::Custom, "Script executado.");
    EXPECT_TRUE(FDm.GrantOK);
    for (const QString table : {"CLIENTES", "Pedidos'X", "ZZ_TEMP"})
        EXPECT_EQ(Stored("o'Brien", table), "D1,I1,R1,S1,U1") << table.toStdString();
    EXPECT_EQ(Named("cbTabelas"), "CLIENTES");  // the first table shown again, its rights read
    EXPECT_EQ(Ticked(kTableBoxes), kTableBoxes);
    EXPECT_FALSE(Checked("chkGrantAllTabelas"));

    // The last table is gone when the revokes run: those before it stay revoked.
    FDm.GrantOK = false;
    ExecElsewhere({"drop table ZZ_TEMP"});
    Click(form, "chkRevokeAllTabelas");
    Click(form, "btnConfirmarTabelas");
    ExpectShownOnce(Prompter::Error, "ZZ_TEMP");  // the server's refusal, and no success after it
    EXPECT_FALSE(FDm.GrantOK);
    EXPECT_EQ(Stored("o'Brien", "CLIENTES"), "");
    EXPECT_EQ(Stored("o'Brien", "Pedidos'X"), "");
    EXPECT_EQ(Named("cbTabelas"), "CLIENTES");
    EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());
    EXPECT_FALSE(Checked("chkRevokeAllTabelas"));
}

// A one-object script the server refuses is shown as an error and takes its revoke back with it.
TEST_F(Grants, ARefusedGrantKeepsWhatWasThere) {
    ExecElsewhere({"grant execute on procedure P_CALC to trigger TR"});
    TfGrants& form = Open("Gatilho", "TR");
    Choose(form, "PageMetadados", "tabProcedimentos");
    Choose(form, "cbProcedimentos", W("P_CALC"));
    EXPECT_EQ(Ticked({"chkExecute", "chkExecuteWithGrantOption"}), QStringList({"chkExecute"}));
    Click(form, "chkExecuteWithGrantOption");
    Click(form, "btnConfirmarProcedimento");
    ExpectShownOnce(Prompter::Error, "");
    EXPECT_EQ(Stored("TR", "P_CALC"), "X0");
    EXPECT_FALSE(FDm.PxoTransaction.Active() && FDm.AlteracoesPendentes());
}

// Every grantee kind, with names that need quotes and PUBLIC, chosen in the dialog as a user does,
// through the loopback server: the grant reaches the server under the name as typed.
TEST_F(Grants, EachGranteeKindAndQuotedNames) {
    FThroughServer = true;
    FixtureDatabase("grants-server.fdb", {"GrantsFixture.sql"});
    Connect();
    const struct {
        QString kind;
        QString grantee;
        QString page;
        QString box;
        QString object;
        QString privilege;
        QString stored;
    } cases[] = {
        {QString::fromUtf8("Usuário"), "o'Brien", "tabTabelas", "cbTabelas", "Pedidos'X", "chkSelect", "S0"},
        {QString::fromUtf8("Usuário"), "PUBLIC", "tabVisoes", "cbVisoes", "V_CLIENTES", "chkSelect2", "S0"},
        {QString::fromUtf8("Usuário"), "ana", "tabTabelas", "cbTabelas", "CLIENTES", "chkUpdate", "U0"},
        {"Papel", "Meu Papel", "tabVisoes", "cbVisoes", QString::fromUtf8("Visão Pedidos"), "chkSelect2", "S0"},
        {"Papel", "R_VENDAS", "tabProcedimentos", "cbProcedimentos", "Calc'X", "chkExecute", "X0"},
        {QString::fromUtf8("Visão"), QString::fromUtf8("Visão Pedidos"), "tabTabelas", "cbTabelas", "Pedidos'X",
         "chkSelect", "S0"},
        {"Procedimento", "Calc'X", "tabTabelas", "cbTabelas", "Pedidos'X", "chkInsert", "I0"},
        {"Gatilho", "Tr Pedidos", "tabProcedimentos", "cbProcedimentos", "Calc'X", "chkExecute", "X0"},
    };
    TfGrants& form = Open("Gatilho", "TR");
    for (const auto& c : cases) {
        SCOPED_TRACE((c.kind + " " + c.grantee + " on " + c.object).toStdString());
        Choose(form, "cbTipoObjeto", c.kind);
        if (c.kind == QString::fromUtf8("Usuário") && c.grantee != "PUBLIC")
            Type(form, "cbObjeto", W(c.grantee));
        else
            Choose(form, "cbObjeto", W(c.grantee));
        Choose(form, "PageMetadados", c.page);
        Choose(form, c.box, W(c.object));
        Click(form, c.privilege);
        Click(form, c.box == "cbProcedimentos" ? "btnConfirmarProcedimento"
                    : c.box == "cbVisoes"      ? "btnConfirmarVisao"
                                               : "btnConfirmarTabela");
        ExpectShownOnce(Prompter::Custom, kDone);
        EXPECT_EQ(Stored(c.grantee, c.object), c.stored);
        // Read back into the box from the server.
        Choose(form, "cbTipoObjeto", "Gatilho");
        Choose(form, "cbTipoObjeto", c.kind);
        if (c.kind == QString::fromUtf8("Usuário") && c.grantee != "PUBLIC")
            Type(form, "cbObjeto", W(c.grantee));
        else
            Choose(form, "cbObjeto", W(c.grantee));
        EXPECT_TRUE(Checked(c.privilege));
    }
}

// The kind box refills the grantee list: a user form's users and PUBLIC, only PUBLIC from an object
// editor; a kind without objects keeps the name shown before.
TEST_F(Grants, GranteeListsFollowTheKind) {
    TfGrants& form = Open("Usuário", "BETO", {"ANA", "BETO"});
    EXPECT_EQ(Items("cbObjeto"), QStringList({"ANA", "BETO", "PUBLIC"}));
    EXPECT_EQ(Named("cbObjeto"), "BETO");
    Choose(form, "cbTipoObjeto", "Procedimento");
    EXPECT_EQ(Items("cbObjeto"), QStringList({"Calc'X", "P_CALC"}));
    EXPECT_EQ(Named("cbObjeto"), "Calc'X");
    Choose(form, "cbTipoObjeto", "Papel");
    EXPECT_EQ(Items("cbObjeto"), QStringList({"Meu Papel", "R_VENDAS"}));

    form.close();
    Open("Visão", "V_CLIENTES");
    EXPECT_EQ(Named("cbObjeto"), "V_CLIENTES");
    Choose(Form(), "cbTipoObjeto", QString::fromUtf8("Usuário"));
    EXPECT_EQ(Items("cbObjeto"), QStringList({"PUBLIC"}));
    EXPECT_EQ(Named("cbObjeto"), "PUBLIC");
}

// A grantee that differs from a listed one only in letter case is itself: given by an editor or
// typed, the box keeps it as the focus leaves (no twin swapped in, no ticks lost), and the grant goes
// to it, not to the twin.
TEST_F(Grants, AGranteeIsNeverSwappedForItsTwin) {
    ExecElsewhere(
        {"create role R_LOW2", "create role \"r_low2\"", "create role \"Papel Ação\"", "create role \"PAPEL AÇÃO\""});
    const struct {
        QString given;  // as an editor opens the form
        QString typed;  // then typed in the grantee box, when not empty
        QString grantee;
        QString twin;
        QString table;
    } cases[] = {
        {"r_low2", "", "r_low2", "R_LOW2", "CLIENTES"},
        {"R_VENDAS", "r_low2", "r_low2", "R_LOW2", "Pedidos'X"},
        {QString::fromUtf8("Papel Ação"), "", QString::fromUtf8("Papel Ação"), QString::fromUtf8("PAPEL AÇÃO"),
         "CLIENTES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.given + " / " + c.typed).toStdString());
        TfGrants& form = Open("Papel", c.given);
        ASSERT_TRUE(Items("cbObjeto").contains(c.grantee));
        if (c.typed.isEmpty()) {
            form.cbObjeto->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form.cbObjeto, Qt::Key_Tab);  // the focus leaves the box
            QApplication::processEvents();
        } else {
            Type(form, "cbObjeto", W(c.typed));
        }
        EXPECT_EQ(Named("cbObjeto"), c.grantee);
        Choose(form, "cbTabelas", W(c.table));
        Tick({"chkSelect", "chkUpdate"});
        form.cbObjeto->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.cbObjeto, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Ticked(kTableBoxes), QStringList({"chkSelect", "chkUpdate"}));
        Click(form, "btnConfirmarTabela");
        ExpectShownOnce(Prompter::Custom, kDone);
        EXPECT_EQ(Stored(c.grantee, c.table), "S0,U0");
        EXPECT_EQ(Stored(c.twin, c.table), "");
        form.close();
    }
}

// ShowGrants shows the dialog modally for the grantee and answers GrantOK once it is closed.
TEST_F(Grants, ShowGrantsAnswersWhetherAllObjectsChanged) {
    int shown = 0;
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto& form = dynamic_cast<TfGrants&>(dialog);
        ++shown;
        form.show();
        EXPECT_EQ(form.cbTipoObjeto->currentText(), "Papel");
        EXPECT_EQ(form.cbObjeto->currentText(), "R_VENDAS");
        if (shown == 2) {
            Click(form, "chkGrantAllProcedimentos");
            Click(form, "btnConfirmarProcedimentos");
            ExpectShownOnce(Prompter::Custom, kDone);
        }
        Click(form, "btnSair");
        EXPECT_FALSE(form.isVisible());
    });
    FDm.GrantOK = true;
    EXPECT_FALSE(ShowGrants(FDm, nullptr, "Papel", "R_VENDAS", {}));
    EXPECT_TRUE(ShowGrants(FDm, nullptr, "Papel", "R_VENDAS", {}));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Stored("R_VENDAS", "P_CALC"), "X0");
}

// A database without objects of a kind: that page's confirm and radios do nothing.
TEST_F(Grants, AnEmptyObjectBoxIgnoresItsButtons) {
    FixtureDatabase("empty.fdb");
    Connect();
    TfGrants& form = Open(QString::fromUtf8("Usuário"), "U");
    EXPECT_EQ(form.cbTabelas->count(), 0);
    EXPECT_EQ(form.cbVisoes->count(), 0);
    EXPECT_EQ(form.cbProcedimentos->count(), 0);
    Click(form, "radMarcarTabelas");
    Choose(form, "PageMetadados", "tabVisoes");
    Click(form, "radMarcarVisoes");
    EXPECT_TRUE(Ticked(kTableBoxes + ViewBoxes()).isEmpty());
    Click(form, "btnConfirmarVisao");
    Choose(form, "PageMetadados", "tabTabelas");
    Click(form, "btnConfirmarTabela");
    Choose(form, "PageMetadados", "tabProcedimentos");
    Click(form, "btnConfirmarProcedimento");
    EXPECT_TRUE(Shown().isEmpty());
}

// Ticks not yet confirmed are the user's: every step that would put the server's rights over them or
// close the form asks first, naming where they are; "Não" keeps the ticks, the object they were made
// on and the grantee, "Sim" lets the step go on. Opening the object box's list or entering the box
// reads nothing over them.
TEST_F(Grants, UnconfirmedTicksAreAskedAboutBeforeAnyStepDropsThem) {
    const QString onTable = QString::fromUtf8("Descartar os privilégios não confirmados na tabela CLIENTES?");
    const QString onBoth =
        QString::fromUtf8("Descartar os privilégios não confirmados na tabela CLIENTES e no papel R_VENDAS?");
    const auto closeBox = [](TfGrants& f) {
        QCloseEvent close;
        QApplication::sendEvent(f.windowHandle(), &close);
    };
    const struct {
        const char* name;
        std::function<void(TfGrants&)> take;
        QString question;  // "" for a step that keeps the ticks without a word
        bool closes;       // the step, gone on, closes the form
    } steps[] = {
        {"the table list opened",
         [](TfGrants& f) {
             QTest::mouseClick(f.cbTabelas, Qt::LeftButton, {}, ComboArrow(*f.cbTabelas).center());
             QApplication::processEvents();
             if (QWidget* list = QApplication::activePopupWidget()) list->close();
         },
         "", false},
        {"the table box entered",
         [](TfGrants& f) {
             f.chkSelect->setFocus(Qt::TabFocusReason);
             f.cbTabelas->setFocus(Qt::TabFocusReason);
         },
         "", false},
        {"another table", [](TfGrants& f) { PickWithMouse(*f.cbTabelas, W("Pedidos'X")); }, onTable, false},
        {"another grantee", [](TfGrants& f) { PickWithMouse(*f.cbObjeto, "BETO"); }, onTable, false},
        {"another kind of grantee", [this](TfGrants& f) { Choose(f, "cbTipoObjeto", "Papel"); }, onTable, false},
        {"Esc", [](TfGrants& f) { QTest::keyClick(f.chkSelect, Qt::Key_Escape); }, onTable, true},
        {"Sair", [this](TfGrants& f) { Click(f, "btnSair"); }, onTable, true},
        {"the close box", closeBox, onTable, true},
        {"the close box, ticks on two pages",
         [&](TfGrants& f) {
             Choose(f, "PageMetadados", "tabPapeis");
             Choose(f, "cbPapeis", W("R_VENDAS"));
             Tick({"chkMember"});
             closeBox(f);
         },
         onBoth, true},
    };
    for (const auto& step : steps) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(step.name) + (keep ? ", kept" : ", given up"));
            TfGrants& form = Open(QString::fromUtf8("Usuário"), "ANA", {"ANA", "BETO"});
            Tick({"chkSelect", "chkDeleteWithGrantOption"});
            FPrompter.messages.clear();
            FPrompter.answers = {keep ? Prompter::No : Prompter::Yes};
            step.take(form);
            QApplication::processEvents();
            EXPECT_EQ(FPrompter.texts(), step.question.isEmpty() ? QStringList() : QStringList{step.question});
            FPrompter.answers.clear();
            if (keep || step.question.isEmpty()) {
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(Named("cbObjeto"), "ANA");
                EXPECT_EQ(Text("cbTipoObjeto"), QString::fromUtf8("Usuário"));
                EXPECT_EQ(Text("cbTabelas"), "CLIENTES");
                EXPECT_EQ(Ticked(kTableBoxes), QStringList({"chkSelect", "chkDeleteWithGrantOption"}));
            } else if (step.closes) {
                EXPECT_FALSE(form.isVisible());
            } else {
                EXPECT_TRUE(Ticked(kTableBoxes).isEmpty());  // the server's rights, read for the step
            }
            // Whatever is left was not confirmed: nothing reached the server.
            EXPECT_EQ(Stored("ANA", "CLIENTES"), "");
            FForm.reset();
        }
    }
}
