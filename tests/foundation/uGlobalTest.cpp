// tests/foundation/uGlobalTest.cpp
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <zip.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <utility>
#include <vector>

#include "FbFixture.h"
#include "FullDisk.h"
#include "IniFile.h"
#include "Prompter.h"
#include "PxoDataSet.h"
#include "QtPrinters.h"
#include "bzDBGrid.h"
#include "uConfigXML.h"
#include "uGlobal.h"
#include "uPasswordScramble.h"

using namespace uGlobal;

namespace {

// The legacy scramble: the password scramble's pairs, reversed, without its time prefix.
QString LegacyScramble(const QString& text) {
    // A fixed time argument keeps every call deterministic, and chopped(4) drops the last four
    // characters of the result, so what remains is only the scrambled pairs that UnscrambleLegacy
    // reads back.
    return uConfigXML::ScramblePassword(text, "00:00:00").chopped(4);
}

// ASSERT_TRUE inside a void helper only returns from this helper on failure; the calling test
// keeps running, so a failed open shows up later as a mismatch in the test's own checks.
void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// An unreadable or missing file yields an empty array, so a missing file compares equal to an
// empty one.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ---- the legacy configuration ----

TEST(LegacyIni, UnscrambleReversesThenDecodesPairs) {
    // "A1 b": "(0" for A, "H$" for 1, "##" for the blank, "]1" for b; then reversed.
    EXPECT_EQ(UnscrambleLegacy("1]##$H0("), "A1 b");
    // An empty input gives an empty result rather than an exception.
    EXPECT_EQ(UnscrambleLegacy(""), "");
    // Round trip through the helper: any text scrambled this way, backslashes and pipes included,
    // must come back unchanged.
    EXPECT_EQ(UnscrambleLegacy(LegacyScramble("SRV|localhost|3050|C:\\Firebird|masterkey")),
              "SRV|localhost|3050|C:\\Firebird|masterkey");
    EXPECT_THROW(UnscrambleLegacy("a0"), EPasswordError);  // no scramble puts a letter there
}

// Each test gets a fresh temporary root holding a newly created Config.xml, plus a scripted
// prompter installed for the test's lifetime so that warnings are recorded for checking.
class LegacyImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        // Config.xml must exist before ImportLegacyIni runs; the third test removes it on purpose
        // to show that the legacy entries are then kept.
        ASSERT_FALSE(uConfigXML::CreateConfigXml(Root()));
    }
    QString Root() const { return FRoot.path(); }
    // One legacy file: two servers (one stored under a key other than its alias), three databases,
    // their backups, e-mail accounts, the version section and a section the import does not know.
    void WriteFixture() {
        TIniFile ini(LegacyIniFile(Root()));
        ini.WriteString("CurrentVersion", "ProductVersion", "1.2.0");
        // Pipe-separated server record, in the order the first test reads it back: alias, host,
        // protocol, port, Firebird folder, user, password, default library, default database,
        // optional library, optional database.
        ini.WriteString("Servers", "SRV1",
                        LegacyScramble("SRV1|srv1.example|TCP/IP|3050|/opt/firebird|SYSDBA|chave 1|libfbclient.so|"
                                       "/dados/teste.fdb|/opt/fb/lib|/dados/opc.fdb"));
        // The key CHAVE differs from the alias SRV2 held in the value, and the password carries an
        // ampersand and angle brackets that the XML file has to escape.
        ini.WriteString("Servers", "CHAVE", LegacyScramble("SRV2|srv2.example|TCP/IP|3051|/fb|ADMIN|s&2<x>|||||"));
        // The test reads back the file, charset, user, password, role, dialect 3 and server alias
        // SRV1; the host srv-antigo, port 3099 and folder /fb-antigo differ from SRV1's, which
        // shows that the imported connection comes from the server.
        ini.WriteString("Databases", "VENDAS",
                        LegacyScramble("VENDAS|srv-antigo|NETBEUI|/dados/vendas.fdb|WIN1252|SYSDBA|senha|GERENTE|"
                                       "3099|3|/fb-antigo|SRV1|/lib/antiga.so"));
        ini.WriteString("Databases", "ESTOQUE",
                        LegacyScramble("ESTOQUE||TCP/IP|/dados/estoque.fdb|UTF8|OPERADOR|op|||1||SRV2|"));
        ini.WriteString("Databases", "RH", LegacyScramble("RH||TCP/IP|/dados/rh.fdb|NONE|SYSDBA||||3||SRV1|"));
        // The backup value is split on semicolons, and its fourth field,
        // "/bk/vendas.fbk|1024#/bk/vendas2.fbk|2048", is what VENDAS gets as its Backup. ESTOQUE
        // has only two fields and RH has no entry, so both import an empty backup.
        ini.WriteString("Backups", "VENDAS", "1;x;y;/bk/vendas.fbk|1024#/bk/vendas2.fbk|2048;z");
        ini.WriteString("Backups", "ESTOQUE", "1;x");
        // Emails is one of the sections the import erases; only CurrentVersion and Outros are
        // expected to remain.
        ini.WriteString("Emails", "conta", "fulano@example.com");
        // An unknown section, expected to survive the import untouched.
        ini.WriteString("Outros", "chave", "valor");
    }

    QTemporaryDir FRoot;
    ScriptedPrompter FPrompter;
    // Members are built in declaration order and destroyed in reverse, so FPrompter exists before
    // it is installed and outlives its installation.
    ScopedPrompter FInstalled{FPrompter};
};

TEST_F(LegacyImport, RegistersEveryServerAndDatabaseThenErasesTheLegacySections) {
    WriteFixture();
    ImportLegacyIni(Root());

    const TxmlRegServidor srv1 = uConfigXML::ReadServer(Root(), "SRV1");
    EXPECT_EQ(srv1.Servidor, "srv1.example");
    EXPECT_EQ(srv1.Protocolo, "TCP/IP");
    EXPECT_EQ(srv1.Porta, "3050");
    EXPECT_EQ(srv1.DirFB, "/opt/firebird");
    EXPECT_EQ(srv1.Usuario, "SYSDBA");
    EXPECT_EQ(srv1.Senha, "chave 1");
    EXPECT_EQ(srv1.DefLibrary, "libfbclient.so");
    EXPECT_EQ(srv1.DefDatabase, "/dados/teste.fdb");
    EXPECT_EQ(srv1.OpcLibrary, "/opt/fb/lib");
    EXPECT_EQ(srv1.OpcDatabase, "/dados/opc.fdb");
    // Registered under the alias its value holds, not under its key.
    EXPECT_FALSE(uConfigXML::AliasExists(Root(), "servers", "CHAVE"));
    EXPECT_EQ(uConfigXML::ReadServer(Root(), "SRV2").Senha, "s&2<x>");

    const TxmlRegBanco vendas = uConfigXML::ReadDatabase(Root(), "VENDAS");
    EXPECT_EQ(vendas.AliasServidor, "SRV1");
    EXPECT_EQ(vendas.Banco, "/dados/vendas.fdb");
    EXPECT_EQ(vendas.CharSet, "WIN1252");
    EXPECT_EQ(vendas.Dialeto, "3");
    EXPECT_EQ(vendas.Usuario, "SYSDBA");
    EXPECT_EQ(vendas.Senha, "senha");
    EXPECT_EQ(vendas.Papel, "GERENTE");
    // Backup is the fourth semicolon field of the Backups entry, stored verbatim.
    EXPECT_EQ(vendas.Backup, "/bk/vendas.fbk|1024#/bk/vendas2.fbk|2048");
    // The connection comes from the registered server, never from the legacy database entry.
    EXPECT_EQ(vendas.Servidor, "srv1.example");
    EXPECT_EQ(vendas.Porta, "3050");
    EXPECT_EQ(vendas.DirFB, "/opt/firebird");
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "ESTOQUE").Backup, "");  // fewer than four fields
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "ESTOQUE").AliasServidor, "SRV2");
    EXPECT_EQ(uConfigXML::ReadDatabase(Root(), "RH").Backup, "");  // no entry
    // A fully valid fixture must raise no message at all.
    EXPECT_TRUE(FPrompter.messages.empty());

    const TIniFile legacy(LegacyIniFile(Root()));
    // Servers, Databases, Backups and Emails are gone. The QStringList comparison is
    // order-sensitive, so CurrentVersion must still come before Outros.
    EXPECT_EQ(legacy.ReadSections(), QStringList({"CurrentVersion", "Outros"}));
    EXPECT_EQ(legacy.ReadString("CurrentVersion", "ProductVersion", ""), "1.2.0");
}

// An entry that cannot be registered is named in one warning; the others are imported, and the
// legacy sections are erased once they are saved.
TEST_F(LegacyImport, SkipsWhatItCannotRegisterAndImportsTheRest) {
    WriteFixture();
    TIniFile ini(LegacyIniFile(Root()));
    // An empty server value holds no record to register.
    ini.WriteString("Servers", "VAZIO", "");
    // The value holds the alias "1 banco", with a leading digit and a blank; the warning is
    // expected to name the entry by its key, RUIM.
    ini.WriteString("Databases", "RUIM", LegacyScramble("1 banco||TCP/IP|/dados/x.fdb|NONE|SYSDBA|||||||"));
    // Not a valid scramble, so unscrambling fails instead of yielding a record.
    ini.WriteString("Databases", "ESTRAGADO", "x0a0");
    // A password with a double quote, which "Config.xml" cannot hold: the scramble's pairs of
    // "ASPAS||TCP/IP|/d.fdb|NONE|SYSDBA|a\"b|", built around the quote's pair.
    ini.WriteString("Databases", "ASPAS",
                    LegacyScramble("b|") + "*\"" + LegacyScramble("ASPAS||TCP/IP|/d.fdb|NONE|SYSDBA|a"));

    ImportLegacyIni(Root());
    // Exactly one message: every failing entry is gathered into a single warning instead of one
    // prompt each.
    ASSERT_EQ(FPrompter.messages.size(), 1u);
    EXPECT_EQ(FPrompter.messages[0].kind, Prompter::Warning);
    const QString text = FPrompter.messages[0].text;
    for (const char* entry :
         {"Servidor \"VAZIO\"", "Banco de dados \"RUIM\"", "Banco de dados \"ESTRAGADO\"", "Banco de dados \"ASPAS\""})
        EXPECT_TRUE(text.contains(entry)) << entry;
    // Entries that were imported are not listed in the warning.
    EXPECT_FALSE(text.contains("VENDAS"));
    for (const char* alias : {"VENDAS", "ESTOQUE", "RH"})
        EXPECT_TRUE(uConfigXML::AliasExists(Root(), "databases", alias));
    EXPECT_TRUE(uConfigXML::AliasExists(Root(), "servers", "SRV2"));
    // The legacy sections are erased even though four entries failed, since the ones that
    // succeeded were saved.
    EXPECT_EQ(TIniFile(LegacyIniFile(Root())).ReadSections(), QStringList({"CurrentVersion", "Outros"}));
}

TEST_F(LegacyImport, WithoutALegacyFileOrConfigNothingIsLost) {
    // Snapshot of Config.xml as SetUp left it, to compare byte for byte after the import.
    const QByteArray before = [&] {
        QFile f(QDir(Root()).filePath("Config.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ImportLegacyIni(Root());
    // With no legacy file, the import creates none.
    EXPECT_FALSE(QFile::exists(LegacyIniFile(Root())));
    QFile config(QDir(Root()).filePath("Config.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), before);
    config.close();

    // No "Config.xml" to import into: the legacy entries stay for another try.
    ASSERT_TRUE(QFile::remove(config.fileName()));
    WriteFixture();
    ImportLegacyIni(Root());
    // Without Config.xml nothing is saved, so the legacy sections must stay in place.
    EXPECT_TRUE(TIniFile(LegacyIniFile(Root())).SectionExists("Servers"));
    EXPECT_TRUE(TIniFile(LegacyIniFile(Root())).SectionExists("Databases"));
    // The import does not create Config.xml itself.
    EXPECT_FALSE(QFile::exists(config.fileName()));
}

// ---- the update installer ----

namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>;  // name, contents

// Builds a zip with minizip, one entry per pair, compressed with deflate. A name ending in a slash
// with empty contents becomes a folder entry, as "docs/" in the unpack test. Empty contents skip
// the write call, and a failing ASSERT only leaves this helper.
void WriteZip(const QString& path, const Entries& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), 0);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, contents] : entries) {
        // Zero-initialised entry info, so no timestamps or attributes are set.
        const zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        if (!contents.isEmpty()) {
            ASSERT_EQ(zipWriteInFileInZip(zip, contents.constData(), static_cast<unsigned>(contents.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A shell script that, when run, creates a file named "instalado" beside itself; the unpack test
// polls for that file as proof the installer ran.
const QByteArray kInstaller = "#!/bin/sh\ntouch \"$(dirname \"$0\")/instalado\"\n";

}  // namespace

// Each test gets a temporary root with an empty Work folder for the archive, and a shown dialog
// named fAtualizacao whose visibility tells whether the installer closed the open windows.
class UpdateInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        ASSERT_TRUE(QDir(FTemp.path()).mkdir("Work"));
        FOpenDialog.setObjectName("fAtualizacao");
        FOpenDialog.show();
    }
    QString Work() const { return FTemp.path() + "/Work"; }
    QString Archive() const { return Work() + "/QuarvelInstall.zip"; }
    // The folder the archive was unpacked into; empty unless there is exactly one.
    QString Unpacked() const {
        const QStringList found = QDir(Work()).entryList({"Quarvel-instalacao-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        // A count of zero or of more than one both give an empty string, so a leftover or
        // duplicate unpack folder fails the caller's check.
        return found.size() == 1 ? Work() + "/" + found.first() : QString();
    }
    // Lists the root's entries, where QDir::System also catches broken links, plus Work's entries
    // prefixed with "Work/", so a test can assert that nothing else was written.
    QStringList Files() const {
        QStringList files;
        for (const QFileInfo& info :
             QDir(FTemp.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
            files << info.fileName();
        for (const QString& name : QDir(Work()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            files << "Work/" + name;
        return files;
    }

    QTemporaryDir FTemp;
    ScriptedPrompter FPrompter;
    ScopedPrompter FInstalled{FPrompter};
    QDialog FOpenDialog;
};

TEST_F(UpdateInstaller, AMissingArchiveIsOnlyReported) {
    // The archive was never written, so the path does not exist.
    RunUpdateInstaller(Archive(), "Setup-Quarvel");
    EXPECT_EQ(FPrompter.texts(), QStringList{"Programa de instalação não disponível!"});
    // A missing archive leaves the open window alone.
    EXPECT_TRUE(FOpenDialog.isVisible());
}

// Any entry that would land outside the archive's folder refuses the whole archive before anything
// is written or closed.
TEST_F(UpdateInstaller, UnsafeArchivesAreRefusedWhole) {
    // Every case carries a valid installer, so a refusal can only come from the bad second path.
    const std::pair<const char*, Entries> cases[] = {
        {"parent folder", {{"Setup-Quarvel", kInstaller}, {"../fora.txt", "x"}}},
        {"parent folder deeper", {{"Setup-Quarvel", kInstaller}, {"docs/../../fora.txt", "x"}}},
        {"Windows parent folder", {{"Setup-Quarvel", kInstaller}, {"docs\\..\\..\\fora.txt", "x"}}},
        {"absolute path", {{"Setup-Quarvel", kInstaller}, {"/tmp/quarvel-fora.txt", "x"}}},
        {"drive letter", {{"Setup-Quarvel", kInstaller}, {"C:/fora.txt", "x"}}},
    };
    for (const auto& [what, entries] : cases) {
        SCOPED_TRACE(what);
        // Each iteration overwrites the same archive path.
        WriteZip(Archive(), entries);
        EXPECT_THROW(RunUpdateInstaller(Archive(), "Setup-Quarvel"), EUpdateArchiveError);
        // Only the archive is present: no unpack folder was created, not even an empty one.
        EXPECT_EQ(Files(), QStringList({"Work", "Work/QuarvelInstall.zip"}));
        EXPECT_TRUE(FOpenDialog.isVisible());
        EXPECT_FALSE(QFile::exists("/tmp/quarvel-fora.txt"));
    }
}

// A broken archive, or one without the installer, is refused before any window is closed.
TEST_F(UpdateInstaller, BrokenOrIncompleteArchivesAreRefused) {
    // Plain text rather than a zip.
    WriteText(Archive(), "não é zip");
    EXPECT_THROW(RunUpdateInstaller(Archive(), "Setup-Quarvel"), EUpdateArchiveError);
    // A valid zip without the installer's name.
    WriteZip(Archive(), {{"leia.txt", "x"}});
    EXPECT_THROW(RunUpdateInstaller(Archive(), "Setup-Quarvel"), EUpdateArchiveError);
    EXPECT_TRUE(FOpenDialog.isVisible());
    // Both failures surface as exceptions; nothing goes through the prompter.
    EXPECT_TRUE(FPrompter.messages.empty());
}

TEST_F(UpdateInstaller, UnpacksClosesTheWindowsAndStartsTheInstaller) {
    WriteZip(Archive(), {{"docs/", ""}, {"docs/leia.txt", "Leia-me"}, {"Setup-Quarvel", kInstaller}});
    RunUpdateInstaller(Archive(), "Setup-Quarvel");
    EXPECT_FALSE(FOpenDialog.isVisible());
    const QString folder = Unpacked();
    ASSERT_FALSE(folder.isEmpty());
    struct stat mode {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &mode), 0);
    // Masking with 0777 drops the file-type bits, so only the permissions are compared: owner
    // read, write and execute, nothing for group or others.
    EXPECT_EQ(mode.st_mode & 0777, 0700u);
    QFile readMe(folder + "/docs/leia.txt");
    ASSERT_TRUE(readMe.open(QIODevice::ReadOnly));
    EXPECT_EQ(readMe.readAll(), "Leia-me");
    // The installer runs on its own; it leaves its mark when it does.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(folder + "/instalado") && waited.elapsed() < 20000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(folder + "/instalado"));
}

// Links someone left in the download folder, named as the archive's entries, lead nowhere: the
// archive is unpacked where nothing was before.
TEST_F(UpdateInstaller, LinksInTheDownloadFolderAreNeverFollowed) {
    const QString outside = FTemp.path() + "/fora";
    ASSERT_TRUE(QDir().mkpath(outside));
    WriteText(outside + "/leia.txt", "intacto");
    WriteText(outside + "/alvo", "intacto");
    // Work/docs links to the outside folder and Work/Setup-Quarvel to an outside file, named to
    // match the archive's entries.
    ASSERT_TRUE(QFile::link(outside, Work() + "/docs"));
    ASSERT_TRUE(QFile::link(outside + "/alvo", Work() + "/Setup-Quarvel"));
    WriteZip(Archive(), {{"docs/leia.txt", "trocado"}, {"Setup-Quarvel", kInstaller}});
    RunUpdateInstaller(Archive(), "Setup-Quarvel");
    for (const QString& name : {QString("leia.txt"), QString("alvo")}) {
        QFile file(outside + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "intacto") << name.toStdString();
    }
    // The archive's contents end up only in the freshly created unpack folder.
    QFile readMe(Unpacked() + "/docs/leia.txt");
    ASSERT_TRUE(readMe.open(QIODevice::ReadOnly));
    EXPECT_EQ(readMe.readAll(), "trocado");
}

// ---- grid profiles and sections ----

class GridProfile : public FbDatabaseTest {
protected:
    // Creates a three-column table and commits it, then opens a dataset over it, bound to the grid
    // through the data source. The form and grid names are set because the profile file and
    // section names are built from them.
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FDatabase->Open();
        fbtest::ExecSQL(*FTransaction, "create table T (ID integer, NOME varchar(20), CIDADE varchar(20))");
        FTransaction->Commit();
        FDataSet.SetDatabase(FDatabase.get());
        FDataSet.SelectSQL().SetText("select ID, NOME, CIDADE from T");
        FSource.SetDataSet(&FDataSet);
        FForm.setObjectName("fMain");
        FGrid.setObjectName("SqlDBGrid");
        FGrid.SetDataSource(&FSource);
        FDataSet.Open();
    }
    // The dataset is closed before the base fixture's teardown runs.
    void TearDown() override {
        FDataSet.Close();
        FbDatabaseTest::TearDown();
    }
    QString Perfis() const { return FTemp.path() + "/Perfis/"; }
    // Grid columns are addressed by the field's index in the dataset.
    int Column(const char* field) { return FDataSet.FieldByName(field)->Index(); }

    TPxoDataSet FDataSet;
    TDataSource FSource;
    QWidget FForm;
    // The grid is a child of FForm and is declared after it, so it is destroyed first.
    TbzDBGrid FGrid{&FForm};
};

TEST_F(GridProfile, TheConsoleGridKeepsItsColumnsUnderFormAndGridName) {
    ASSERT_TRUE(QDir(FTemp.path()).mkdir("Perfis"));
    FGrid.SetColumnWidth(Column("NOME"), 120);
    FGrid.SetColumnWidth(Column("CIDADE"), 80);
    FGrid.SetColumnVisible(Column("CIDADE"), false);
    // The file is named after the form and the section after the form plus the grid; each key is a
    // field name whose value is "visible;width".
    SaveGridProfile(Perfis(), FGrid, FForm);
    const TIniFile ini(Perfis() + "fMain.ini");
    // For example, "1;120" means NOME is visible at width 120, and CIDADE's "0;80" means hidden at
    // 80.
    EXPECT_EQ(ini.ReadString("fMainSqlDBGrid", "NOME", ""), "1;120");
    EXPECT_EQ(ini.ReadString("fMainSqlDBGrid", "CIDADE", ""), "0;80");

    // Removing ID's key shows what loading does for a field that has no saved value.
    TIniFile(Perfis() + "fMain.ini").DeleteKey("fMainSqlDBGrid", "ID");
    FGrid.SetColumnWidth(Column("ID"), 200);
    FGrid.SetColumnVisible(Column("ID"), false);
    FGrid.SetColumnWidth(Column("NOME"), 10);
    FGrid.SetColumnVisible(Column("CIDADE"), true);
    // Loading brings NOME back to 120 and hides CIDADE again, overriding the changes just made.
    LoadGridProfile(Perfis(), FGrid, FForm);
    // No value: the width the grid gives the field, the visibility left.
    EXPECT_EQ(FGrid.ColumnWidth(Column("ID")), FGrid.DefaultColumnWidth(Column("ID")));
    EXPECT_FALSE(FGrid.ColumnVisible(Column("ID")));
    EXPECT_EQ(FGrid.ColumnWidth(Column("NOME")), 120);
    EXPECT_FALSE(FGrid.ColumnVisible(Column("CIDADE")));
    EXPECT_EQ(FGrid.ColumnWidth(Column("CIDADE")), 80);
}

// A full disk while a grid's layout is saved: the layout file stays byte for byte, the error names it.
TEST_F(GridProfile, AFullDiskKeepsTheLayoutFile) {
    ASSERT_TRUE(QDir(FTemp.path()).mkdir("Perfis"));
    SaveGridProfile(Perfis(), FGrid, FForm);
    const QString file = Perfis() + "fMain.ini";
    const QByteArray before = ReadBytes(file);
    FGrid.SetColumnWidth(Column("NOME"), 321);
    try {
        // A write limit of half the saved file's size, held only for this block, which the test
        // expects to make the save throw.
        const TWriteLimit full(before.size() / 2);
        SaveGridProfile(Perfis(), FGrid, FForm);
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
    }
    // The earlier file contents must survive the failed save unchanged.
    EXPECT_EQ(ReadBytes(file), before);
}

TEST(ClearIniSection, EmptiesTheSectionAndKeepsItsHeader) {
    QTemporaryDir temp;
    const QString file = temp.filePath("fMain.ini");
    // A missing file is left missing rather than created empty.
    ClearIniSection(file, "fMainSqlDBGrid");
    EXPECT_FALSE(QFile::exists(file));  // nothing is created

    WriteText(file, "[fMainSqlDBGrid]\r\nNOME=1;120\r\nID=0;80\r\n[Outra]\r\nk=v\r\n");
    // A blank section name matches nothing, so this call leaves the file as written.
    ClearIniSection(file, " ");
    // The section is found regardless of case: its keys are removed while its header keeps its own
    // spelling, and the other section and the CRLF line endings stay intact.
    ClearIniSection(file, "fmainsqldbgrid");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[fMainSqlDBGrid]\r\n[Outra]\r\nk=v\r\n");
}
