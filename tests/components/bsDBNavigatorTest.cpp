// The data navigator: its Portuguese hints, buttons enabled by the dataset's state, the delete
// question, and the form's hooks before and after each action.
#include <gtest/gtest.h>

#include <QToolButton>

#include "MemTable.h"
#include "Prompter.h"
#include "QtPrinters.h"
#include "bsDBNavigator.h"

namespace {

class NavigatorTest : public ::testing::Test {
protected:
    // Three records with IDs 1 to 3, cursor on the first. The data source is wired last, so the
    // navigator starts in browse state on record 1.
    void SetUp() override {
        FTable.AddFieldDef("ID", ftInteger, 0, "ID");
        FTable.CreateDataSet();
        for (int id : {1, 2, 3}) {
            FTable.Append();
            FTable.FieldByName("ID")->SetAsInteger(id);
            FTable.Post();
        }
        FTable.First();
        FSource.SetDataSet(&FTable);
        FNavigator.SetDataSource(&FSource);
    }
    // The buttons enabled, as their names.
    QStringList Enabled() const {
        QStringList names;
        for (int i = 0; i < kNavigateButtonCount; ++i) {
            const QToolButton* b = FNavigator.Button(static_cast<TNavigateBtn>(i));
            // mid(3) drops the first three characters of the object name, leaving names such as
            // "Next".
            if (b->isEnabled()) names << b->objectName().mid(3);
        }
        return names;
    }
    void Click(TNavigateBtn button) { FNavigator.Button(button)->click(); }
    int Id() { return FTable.FieldByName("ID")->AsInteger(); }

    ScriptedPrompter FPrompter;
    ScopedPrompter FInstalled{FPrompter};
    TMemTable FTable;
    TDataSource FSource;
    TbsDBNavigator FNavigator;
};

}  // namespace

TEST_F(NavigatorTest, HintsArePortugueseUnlessTheFormGivesItsOwn) {
    const QStringList defaults = {"Primeiro registro",
                                  "Registro anterior",
                                  "Registro posterior",
                                  QString::fromUtf8("Último registro"),
                                  "Inserir registro",
                                  "Excluir registro",
                                  "Editar registro",
                                  QString::fromUtf8("Salvar edição"),
                                  QString::fromUtf8("Cancelar edição"),
                                  "Atualizar dados"};
    // Ten hints, in the button order from First to Refresh.
    EXPECT_EQ(FNavigator.Hints(), defaults);
    // An empty entry, and every index past the list's end, keeps its default hint.
    FNavigator.SetHints({"Primeiro", "", "Próximo"});
    EXPECT_EQ(FNavigator.Button(nbFirst)->toolTip(), "Primeiro");
    EXPECT_EQ(FNavigator.Button(nbPrior)->toolTip(), "Registro anterior");
    EXPECT_EQ(FNavigator.Button(nbNext)->toolTip(), QString::fromUtf8("Próximo"));
    EXPECT_EQ(FNavigator.Button(nbRefresh)->toolTip(), "Atualizar dados");
}

TEST_F(NavigatorTest, ButtonsFollowTheDataSetsState) {
    // On the first record, First and Prior are off, and Post and Cancel stay off while browsing.
    EXPECT_EQ(Enabled(), QStringList({"Next", "Last", "Insert", "Delete", "Edit", "Refresh"}));
    Click(nbLast);
    EXPECT_EQ(Id(), 3);
    // On the last record, Next and Last are off instead.
    EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Insert", "Delete", "Edit", "Refresh"}));
    Click(nbEdit);
    EXPECT_EQ(FTable.State(), dsEdit);
    // While editing, Edit and Refresh are off, Post and Cancel are on, and moving stays possible.
    EXPECT_EQ(Enabled(), QStringList({"First", "Prior", "Insert", "Delete", "Post", "Cancel"}));
    Click(nbCancel);
    EXPECT_EQ(FTable.State(), dsBrowse);
    FTable.Close();
    EXPECT_TRUE(Enabled().isEmpty());
    FNavigator.BtnClick(nbFirst);  // nothing while closed
    // With no data source, every button stays disabled.
    FNavigator.SetDataSource(nullptr);
    EXPECT_TRUE(Enabled().isEmpty());
}

TEST_F(NavigatorTest, DeleteAsksFirstUnlessTheFormAsksItself) {
    // Answers are used in order: Cancel keeps all three records, and Ok deletes one.
    FPrompter.answers = {Prompter::Cancel, Prompter::Ok};
    Click(nbDelete);
    EXPECT_EQ(FTable.RecordCount(), 3);
    Click(nbDelete);
    EXPECT_EQ(FTable.RecordCount(), 2);
    EXPECT_EQ(FPrompter.texts(), QStringList({"Excluir o registro?", "Excluir o registro?"}));
    EXPECT_EQ(FPrompter.messages.at(0).kind, Prompter::Confirmation);

    // Without confirmation, the delete runs and no third message is recorded.
    FNavigator.ConfirmDelete = false;
    Click(nbDelete);
    EXPECT_EQ(FTable.RecordCount(), 1);
    EXPECT_EQ(FPrompter.messages.size(), 2u);
}

TEST_F(NavigatorTest, TheFormsHooksRunAroundEachActionAndMayStopIt) {
    QStringList seen;
    // %1 prints the button's integer value: 2 for nbNext, 3 for nbLast and 1 for nbPrior in the
    // expected list. Next runs and is reported after the move to ID 2. EAbort on Last stops it
    // with no message. EDatabaseError on Prior stops it, and its text is shown as an Error.
    FNavigator.BeforeAction = [&](TNavigateBtn b) {
        seen << QString("before %1 at %2").arg(b).arg(Id());
        if (b == nbLast) throw EAbort();
        if (b == nbPrior) throw EDatabaseError("recusado");
    };
    FNavigator.OnClick = [&](TNavigateBtn b) { seen << QString("after %1 at %2").arg(b).arg(Id()); };
    Click(nbNext);
    Click(nbLast);   // aborted in silence: no action, no OnClick
    Click(nbPrior);  // refused with a message
    EXPECT_EQ(seen, QStringList({"before 2 at 1", "after 2 at 2", "before 3 at 2", "before 1 at 2"}));
    // Neither stopped action moved the cursor, so it is still on ID 2.
    EXPECT_EQ(Id(), 2);
    EXPECT_EQ(FPrompter.texts(), QStringList({"recusado"}));
    EXPECT_EQ(FPrompter.messages.at(0).kind, Prompter::Error);
}
