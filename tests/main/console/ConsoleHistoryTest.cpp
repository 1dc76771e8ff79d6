// The console's two histories: the visible list of queries with its file per alias, and the script
// history stepped through by "Roteiro Anterior" and "Roteiro Posterior"; and the editors' files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ConsoleFixture.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Every permission bit of a file, the owner's included.
const QFileDevice::Permissions kAnyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

class ConsoleHistory : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Start();
    }
    QString File(const QString& alias) { return FDm.folderRoteiros + "SQLInterativa_" + alias + ".sql"; }
    // "number:statement" of every entry, in list order.
    QStringList Entries() {
        QStringList entries;
        const QStringList statements = History().Consultas();
        for (int i = 0; i < History().ListHistorico->topLevelItemCount(); ++i)
            entries << History().ListHistorico->topLevelItem(i)->text(0) + ":" + statements[i];
        return entries;
    }
    void Select(int row) {
        History().ListHistorico->clearSelection();
        History().ListHistorico->topLevelItem(row)->setSelected(true);
    }
};

TEST_F(ConsoleHistory, TheFileHoldsOneLinePerQueryAndComesBackRenumbered) {
    History().RegistraConsulta("select 1 from rdb$database");
    History().RegistraConsulta("select a\r\nfrom t");
    History().btnSaveHistory->click();  // no database open: the alias part is empty
    EXPECT_EQ(Bytes(File("")), QByteArray("1@select 1 from rdb$database\r\n2@select a^from t\r\n"));

    FDm.CurrentAlias = "Vendas";
    Write(File("Vendas"), "7@x\r\n9@y^z\r\n");
    History().btnLoadHistory->click();
    EXPECT_EQ(Entries(), QStringList({"1:x", "2:y\r\nz"}));
    EXPECT_EQ(History().ListHistorico->topLevelItem(1)->text(1), "y z");  // shown on one line

    // Nothing is read without the file, and an empty list writes nothing.
    FDm.CurrentAlias = "Outro";
    History().btnLoadHistory->click();
    EXPECT_EQ(Entries(), QStringList({"1:x", "2:y\r\nz"}));
    History().btnClearHistory->click();
    EXPECT_TRUE(Entries().isEmpty());
    FDm.CurrentAlias = "Vendas";
    History().btnSaveHistory->click();
    EXPECT_EQ(Bytes(File("Vendas")), QByteArray("7@x\r\n9@y^z\r\n"));
    EXPECT_TRUE(FPrompter.messages.empty());
}

// The query editor ends its lines with LF: a statement over two lines is one line of the file and
// one entry again when read back, the same statement as it ran; the file is its user's alone.
TEST_F(ConsoleHistory, AQueryOverSeveralLinesIsOneEntry) {
    Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tabSQLInterativa"));
    History().btnClearHistory->click();
    History().RegistraConsulta("select ID\nfrom CUSTOMER\rwhere ID > 0");
    History().btnSaveHistory->click();
    EXPECT_EQ(Bytes(File("")), QByteArray("1@select ID^from CUSTOMER^where ID > 0\r\n"));
    EXPECT_EQ(QFileInfo(File("")).permissions() & kAnyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    History().btnLoadHistory->click();
    ASSERT_EQ(History().Consultas().size(), 1);
    Select(0);
    History().ListHistoricoDblClick();
    EXPECT_EQ(Console().SynEditSQL->lines(), 3);
    History().RegistraConsulta("select ID\nfrom CUSTOMER\nwhere ID > 0");  // the same statement
    EXPECT_EQ(History().Consultas().size(), 1);
}

TEST_F(ConsoleHistory, AnAliasHoldingASlashNamesNoFile) {
    History().RegistraConsulta("select 1 from rdb$database");
    FDm.CurrentAlias = "../Perfis/x";
    History().btnSaveHistory->click();
    History().btnLoadHistory->click();
    ASSERT_EQ(FPrompter.messages.size(), 2u);
    EXPECT_TRUE(FPrompter.messages[0].text.contains("../Perfis/x"));
    EXPECT_EQ(QDir(FDm.folderRootDirectory + "Perfis").entryList({"*.sql"}), QStringList());
    EXPECT_EQ(QDir(FDm.folderRoteiros).entryList(QDir::Files), QStringList());
}

TEST_F(ConsoleHistory, EntriesKeepTheirNumbersAndRepeatNone) {
    for (const char* sql : {"select 1 from t", "select 2 from t", "select 3 from t"}) History().RegistraConsulta(sql);
    History().RegistraConsulta("  SELECT 2 FROM T ");
    Select(1);
    History().btnDeleteItemHistory->click();
    EXPECT_EQ(Entries(), QStringList({"1:select 1 from t", "3:select 3 from t"}));
    History().RegistraConsulta("select 4 from t");
    EXPECT_EQ(Entries().last(), "3:select 4 from t");
    // Inside quotes letter case tells statements apart: another table, another value.
    History().RegistraConsulta("select * from \"Pai\"");
    History().RegistraConsulta("select * from \"PAI\"");
    History().RegistraConsulta("SELECT * FROM \"PAI\"");
    History().RegistraConsulta("select 'A' from t");
    History().RegistraConsulta("select 'a' from t");
    EXPECT_EQ(Entries().mid(3), QStringList({"4:select * from \"Pai\"", "5:select * from \"PAI\"",
                                             "6:select 'A' from t", "7:select 'a' from t"}));

    // A double click puts the statement back, running nothing and staying on the sheet.
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Select(1);
    emit History().ListHistorico->itemDoubleClicked(History().ListHistorico->topLevelItem(1), 1);
    EXPECT_EQ(Console().SynEditSQL->text(), "select 3 from t");
    EXPECT_EQ(Console().PageControlSQL->currentWidget(), Console().TabSheetRoteiro);
    EXPECT_FALSE(Query().Active());
}

TEST_F(ConsoleHistory, ScriptStepsFollowTheirPosition) {
    Console().btnInstrucaoAnterior->click();  // an empty history
    EXPECT_EQ(History().Indice(), 0);
    Console().btnLimparHistorico->click();
    Console().btnInstrucaoPosterior->click();
    EXPECT_EQ(History().Indice(), -1);

    History().RegistraRoteiro("first");
    History().RegistraRoteiro("second");
    QStringList shown;
    for (QToolButton* step : {Console().btnInstrucaoAnterior, Console().btnInstrucaoAnterior,
                              Console().btnInstrucaoPosterior, Console().btnInstrucaoPosterior}) {
        Console().PageControlSQL->setCurrentWidget(Console().TabSheetConsulta);
        step->click();
        EXPECT_EQ(Console().PageControlSQL->currentWidget(), Console().TabSheetRoteiro);
        shown << Console().SynEditDDL->text();
    }
    EXPECT_EQ(shown, QStringList({"first", "first", "second", "second"}));

    // After stepping back, a new entry puts the position one past the entry shown.
    Console().btnInstrucaoAnterior->click();
    History().RegistraRoteiro("third");
    EXPECT_EQ(History().Indice(), 1);
    Console().btnInstrucaoPosterior->click();
    EXPECT_EQ(Console().SynEditDDL->text(), "third");

    History().RegistraConsulta("select 1 from t");
    Console().SynEditSQL->setText("select 2 from t");
    FPrompter.messages.clear();
    FPrompter.answers = {Prompter::Yes};  // the query typed is given up with the rest
    Console().btnLimparHistorico->click();
    EXPECT_EQ(FPrompter.texts(), QStringList{QString::fromUtf8("Descartar a consulta digitada no editor?")});
    EXPECT_EQ(History().Indice(), -1);
    EXPECT_EQ(FDm.tsHistorico.Count(), 0);
    EXPECT_EQ(FDm.tsOperacoes.Count(), 0);
    EXPECT_EQ(Console().SynEditSQL->text(), "");
    EXPECT_EQ(Console().SynEditDDL->text(), "");
    EXPECT_EQ(History().Consultas(), QStringList{"select 1 from t"});  // the visible history stays
}

// Script files: read as UTF-8 or Windows-1252 into the active editor, saved as UTF-8; the folder
// of the last one is offered next.
TEST_F(ConsoleHistory, ScriptFilesLoadAndSaveTheActiveEditor) {
    const QString folder = FDm.folderRootDirectory + "Roteiros";
    Write(folder + "/legado.txt", "select 'a\xE7\xE3o' from t\r\n");
    FPrompter.pickerAnswers = {folder + "/legado.txt"};
    Window().SetStatusPanel(2, " Base conectada.");
    Console().btnCarregarRoteiros->click();
    EXPECT_EQ(Console().SynEditSQL->text(), QString::fromUtf8("select 'ação' from t\r\n"));
    EXPECT_EQ(Panel(2), "");
    ASSERT_EQ(FPrompter.pickers.size(), 1u);
    EXPECT_EQ(FPrompter.pickers[0].path, folder);

    QDir().mkpath(Root() + "/outra");
    Console().PageControlSQL->setCurrentWidget(Console().TabSheetRoteiro);
    Console().SynEditDDL->setText(QString::fromUtf8("create table AÇÃO (X integer);\r\n"));
    FPrompter.pickerAnswers = {Root() + "/outra/novo.txt"};
    Console().btnSalvarRoteiros->click();
    EXPECT_EQ(Bytes(Root() + "/outra/novo.txt"), QString::fromUtf8("create table AÇÃO (X integer);\r\n").toUtf8());
    EXPECT_EQ(FPrompter.pickers[1].path, folder + "/Roteiro.txt");
    EXPECT_EQ(FDm.ScriptInitialDir, Root() + "/outra");

    Console().btnSalvarRoteiros->click();  // cancelled: nothing written
    EXPECT_EQ(FPrompter.pickers[2].path, Root() + "/outra/Roteiro.txt");
    EXPECT_FALSE(QFile::exists(Root() + "/outra/Roteiro.txt"));
}
