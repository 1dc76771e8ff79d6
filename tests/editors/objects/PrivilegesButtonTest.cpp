// The privileges button of the role, procedure, trigger and view editors: on while browsing, off
// while creating, and opening the privilege editor modally with the editor's object as the grantee
// of the editor's kind. Only the role editor shows itself anew after an all-objects change.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <functional>

#include "BusyCursor.h"
#include "ModalRunner.h"
#include "ObjectEditorFixture.h"
#include "PxoUtils.h"
#include "uGatilhos.h"
#include "uGrants.h"
#include "uPapeis.h"
#include "uProcedimentos.h"
#include "uVisoes.h"

namespace {

class PrivilegesButton : public ObjectEditorFixture {};

struct EditorCase {
    std::function<TObjectEditorForm*(TfdmPxo&)> make;
    QString object;
    QString kind;
    QStringList grantees;  // the first of the grantee list
    QString mixed;         // an object whose stored name is no upper-case one, handed on as stored
};

}  // namespace

TEST_F(PrivilegesButton, OpensThePrivilegeEditorForTheObject) {
    const TBusyCursor busy;  // as the program shows it while a step reaches the database
    const EditorCase cases[] = {
        {[](TfdmPxo& dm) { return new TfPapeis(dm); },
         "R_CLIENTES",
         "Papel",
         {"Meu Papel", "R_CLIENTE", "R_CLIENTES"},
         "Meu Papel"},
        {[](TfdmPxo& dm) { return new TfProcedimentos(dm); },
         "P_CLIENTE",
         "Procedimento",
         {"Meu Procedimento", "P_CLIENTE"},
         "Meu Procedimento"},
        {[](TfdmPxo& dm) { return new TfGatilhos(dm); }, "TR_CLIENTE", "Gatilho", {}, "tr_low"},
        {[](TfdmPxo& dm) { return new TfVisoes(dm); },
         "V_CLIENTES",
         QString::fromUtf8("Visão"),
         {"Minha Visao", QString::fromUtf8("Minha Visão"), "V_CLIENTE"},
         QString::fromUtf8("Minha Visão")},
    };
    ExecElsewhere({"create trigger \"tr_low\" for T_CLIENTE active before insert position 9 as begin end",
                   QString::fromUtf8("create view \"Minha Visão\" as select id from t_clientes")});
    FDm.RenewIdleTransaction();
    for (const auto& c : cases)
        for (const QString& object : {c.object, c.mixed}) {
            SCOPED_TRACE((c.kind + " " + object).toStdString());
            TObjectEditorForm& editor = Open(c.make, object);
            ASSERT_TRUE(Enabled("btnGrants"));

            int shown = 0;
            const ScopedModalRunner runner([&](QDialog& dialog) {
                auto& form = dynamic_cast<TfGrants&>(dialog);
                ++shown;
                form.show();
                // The user works in it: whatever busy cursor the click showed is not shown over it.
                const QCursor* cursor = QGuiApplication::overrideCursor();
                EXPECT_EQ(cursor ? cursor->shape() : Qt::ArrowCursor, Qt::ArrowCursor);
                EXPECT_EQ(form.cbTipoObjeto->currentText(), c.kind);
                // Names as a statement writes them, which the grantee box reads back exactly.
                const QString written = QuoteIdentifierIfNeeded(3, object);
                EXPECT_EQ(form.cbObjeto->currentText(), written);
                EXPECT_GE(form.cbObjeto->findText(written, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
                for (int i = 0; i < c.grantees.size(); ++i)
                    EXPECT_EQ(form.cbObjeto->itemText(i), QuoteIdentifierIfNeeded(3, c.grantees[i]));
                form.close();
            });
            Click(editor, "btnGrants");
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(Shown(), QStringList()) << c.kind.toStdString();

            Click(editor, "btnCriar");
            EXPECT_FALSE(Enabled("btnGrants"));
            Click(editor, "btnCancelar");
            EXPECT_TRUE(Enabled("btnGrants"));
        }
}

// After the privilege editor granted on all objects, the role editor reads its list again (a role
// another program made meanwhile shows); closed without that, it stays as it was.
TEST_F(PrivilegesButton, TheRoleEditorShowsItselfAnewAfterAnAllObjectsChange) {
    TObjectEditorForm& editor = Open([](TfdmPxo& dm) { return new TfPapeis(dm); }, "R_CLIENTE");
    bool grantAll = false;
    const ScopedModalRunner runner([&](QDialog& dialog) {
        auto& form = dynamic_cast<TfGrants&>(dialog);
        form.show();
        if (grantAll) {
            Click(form, "chkGrantAllProcedimentos");
            Click(form, "btnConfirmarProcedimentos");
            ExpectShownOnce(Prompter::Custom, QString::fromUtf8("Instrução executada."));
        }
        form.close();
    });
    ExecElsewhere({"create role A_PRIMEIRA"});
    Click(editor, "btnGrants");
    EXPECT_FALSE(Listed().contains("A_PRIMEIRA"));
    grantAll = true;
    Click(editor, "btnGrants");
    EXPECT_TRUE(Listed().contains("A_PRIMEIRA"));
    EXPECT_EQ(Observed("select count(*) from rdb$user_privileges where rdb$user = 'R_CLIENTE' and rdb$privilege = 'X'"),
              Observed("select count(*) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"));
}
