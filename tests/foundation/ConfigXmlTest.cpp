// tests/foundation/ConfigXmlTest.cpp
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <functional>

#include "FullDisk.h"
#include "QtPrinters.h"
#include "StringList.h"
#include "uConfigXML.h"

using namespace uConfigXML;

namespace {

// One fixed time is passed to every scramble the tests make, so a password's stored form comes out
// the same on each call.
const QString kTime = QStringLiteral("10:20:30");

// The password as the registration dialogs store it.
QString Stored(const QString& password) {
    // A scramble, then escaped for XML; reading gives back the plain password, as "pw-DB1" comes
    // back from Stored("pw-DB1").
    return XmlEscape(uConfigXML::Scrambled(password, kTime));
}

// Every field is filled, and the host and the password are built from the alias, so two samples
// can be told apart after a read by Servidor ("SRV1-host") or by Senha.
TxmlRegServidor SampleServer(const QString& alias) {
    TxmlRegServidor s;
    s.AliasServidor = alias;
    s.Servidor = alias + "-host";
    s.Protocolo = "TCP/IP";
    s.Porta = "3050";
    s.DirFB = "/opt/firebird/";
    s.Usuario = "SYSDBA";
    s.Senha = Stored("pw-" + alias);
    s.DefLibrary = "/opt/firebird/lib/libfbclient.so";
    s.DefDatabase = "/opt/firebird/security3.fdb";
    s.OpcLibrary = "/usr/lib/libfbclient.so.2";
    s.OpcDatabase = "/tmp/test.fdb";
    return s;
}

// The server fields are left empty, since WriteDatabase does not store them. Backup holds two
// "path|number" entries joined by "#", and it must read back unchanged.
TxmlRegBanco SampleDatabase(const QString& alias, const QString& server) {
    TxmlRegBanco b;
    b.AliasBanco = alias;
    b.AliasServidor = server;
    b.Banco = "/dados/" + alias + ".fdb";
    b.CharSet = "WIN1252";
    b.Dialeto = "3";
    b.Usuario = "ADMIN";
    b.Senha = Stored("pw-" + alias);
    b.Papel = "RDB$ADMIN";
    b.Backup = "/bk/a.fbk|1024#/bk/b.fbk|2048";
    return b;
}

// Element children only, in document order, so the order of sections and records can be compared
// while text and comments are skipped.
QStringList ChildNames(const QDomElement& parent) {
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) names << e.tagName();
    return names;
}

// The texts in the list's order, for comparing a whole list with one QStringList.
QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

// The children of a server record in the order a save writes them; the alias is the record's own
// tag and not a child.
const QStringList kServerChildren = {"servidor", "protocolo",  "porta",       "dirfb",      "usuario",
                                     "senha",    "deflibrary", "defdatabase", "opclibrary", "opcdatabase"};
// A database record repeats its alias in an "alias" child and names its server in "aliasservidor";
// none of the server's fields is stored.
const QStringList kDatabaseChildren = {"alias",   "aliasservidor", "banco", "charset", "dialeto",
                                       "usuario", "senha",         "papel", "backup"};

// Each test gets a new temporary directory as root, and QTemporaryDir removes it when the fixture
// is destroyed.
class ConfigXml : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir exists before its path is
    // read here.
    const QString root = dir.path();

    QString Path() const { return root + "/Config.xml"; }
    // Empty when the file cannot be opened, so a missing file and an empty one read the same.
    QByteArray Bytes() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Raw bytes, so a test can lay down files that are malformed, hand-written or in another
    // encoding. A failed ASSERT only returns from this helper.
    void WriteFile(const QByteArray& bytes) const {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A parse failure is an EXPECT failure and yields an empty document, so the following lookups
    // find null elements rather than crash.
    QDomDocument Parsed() const {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(Bytes()));
        return doc;
    }
    QDomElement Section(const QString& name) const { return Parsed().documentElement().firstChildElement(name); }
    // Dates the file back, so that any save shows in its modification time.
    void Age() const {
        // QFileDevice::setFileTime works only on an open file, hence the open for ReadWrite, which
        // leaves the content as it is.
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime));
    }
    QDateTime MTime() const { return QFileInfo(Path()).lastModified(); }
    // The permission bits from POSIX stat, or -1 when stat fails; 0600 is read and write for the
    // owner alone.
    int Mode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(Path()).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // Checks the modification time as well as the bytes, so a rewrite with identical content is
    // still caught. It holds only after Age() has set that time.
    void ExpectUntouched(const QByteArray& before) const {
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(MTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    }
};

// The message of an EConfigXmlError the call throws, or empty when it returns normally. Any other
// exception passes through and fails the test.
template <class Write>
QString ErrorOf(Write write) {
    try {
        write();
    } catch (const EConfigXmlError& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

// CreateConfigXml returns false when it makes the file and true when the file is already there.
TEST_F(ConfigXml, CreateConfigXmlMakesTheEmptyFileOnlyOnce) {
    EXPECT_FALSE(CreateConfigXml(root));
    const QByteArray created = Bytes();
    EXPECT_TRUE(created.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << created.toStdString();
    const QDomElement docElement = Parsed().documentElement();
    EXPECT_EQ(docElement.tagName(), "root");
    // A new file holds the three sections, in this order, each without children.
    EXPECT_EQ(ChildNames(docElement), QStringList({"servers", "databases", "lastalias"}));
    for (QDomElement e = docElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        EXPECT_FALSE(e.hasChildNodes()) << e.tagName().toStdString();
    EXPECT_EQ(Mode(), 0600);

    // Aging first lets the second call prove by the modification time that it did not write again.
    Age();
    EXPECT_TRUE(CreateConfigXml(root));
    ExpectUntouched(created);
}

TEST_F(ConfigXml, EverySaveLeavesTheFileReadableByItsOwnerOnly) {
    CreateConfigXml(root);
    // Group and other read bits are set first, so that the save is seen putting the mode back to
    // 0600 and not just keeping it.
    ASSERT_TRUE(QFile::setPermissions(
        Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(WriteServer(root, SampleServer("SRV1")));
    EXPECT_EQ(Mode(), 0600);
    EXPECT_TRUE(Bytes().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    // Hidden is included so that a temporary file beginning with a dot would be counted too.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.xml"});  // no temporary left
}

TEST_F(ConfigXml, WithoutTheFileReadsAreEmptyAndWritesCreateNothing) {
    // The list and the names already hold "old", to show that a failed listing still empties them.
    QListWidget list;
    list.addItem("old");
    TStringList names(QStringList{"old"});
    EXPECT_EQ(ReadServer(root, "SRV1").AliasServidor, "");
    EXPECT_EQ(ReadDatabase(root, "DB1").AliasBanco, "");
    EXPECT_FALSE(ListServersToListBox(root, list));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(ListDatabaseNamesOfServer(root, names, "SRV1"));
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(ReadLastAlias(root), "");
    EXPECT_FALSE(AliasExists(root, "servers", "SRV1"));
    // A write without the file returns false and does not create it; only CreateConfigXml creates
    // the file, as the last check confirms.
    EXPECT_FALSE(WriteServer(root, SampleServer("SRV1")));
    EXPECT_FALSE(WriteDatabase(root, SampleDatabase("DB1", "SRV1")));
    EXPECT_FALSE(WriteLastAlias(root, "DB1"));
    EXPECT_FALSE(DeleteServer(root, "SRV1"));
    EXPECT_FALSE(DeleteDatabase(root, "DB1"));
    EXPECT_FALSE(QFile::exists(Path()));
}

// Rewriting an alias replaces its fields and keeps its place; a new alias goes after the others.
TEST_F(ConfigXml, ServersAreUpdatedInPlaceAndAddedLast) {
    CreateConfigXml(root);
    ASSERT_TRUE(WriteServer(root, SampleServer("SRV1")));
    ASSERT_TRUE(WriteServer(root, SampleServer("SRV2")));
    ASSERT_TRUE(WriteServer(root, SampleServer("srv1")));  // letter case makes another registration
    TxmlRegServidor changed = SampleServer("SRV1");
    changed.Servidor = "outro";
    changed.Senha = Stored("nova");
    changed.OpcDatabase = "";
    // SRV1 written again: its new host, its new password and an empty OpcDatabase replace the old
    // values, and it stays first.
    ASSERT_TRUE(WriteServer(root, changed));

    EXPECT_EQ(ChildNames(Section("servers")), QStringList({"SRV1", "SRV2", "srv1"}));
    EXPECT_EQ(ChildNames(Section("servers").firstChildElement("SRV1")), kServerChildren);

    const TxmlRegServidor read = ReadServer(root, "SRV1");
    const TxmlRegServidor expected = SampleServer("SRV1");
    EXPECT_EQ(read.AliasServidor, "SRV1");
    EXPECT_EQ(read.Servidor, "outro");
    EXPECT_EQ(read.Protocolo, expected.Protocolo);
    EXPECT_EQ(read.Porta, expected.Porta);
    EXPECT_EQ(read.DirFB, expected.DirFB);
    EXPECT_EQ(read.Usuario, expected.Usuario);
    // The record's Senha was Stored("nova"), and reading undoes both the escape and the scramble.
    EXPECT_EQ(read.Senha, "nova");
    EXPECT_EQ(read.DefLibrary, expected.DefLibrary);
    EXPECT_EQ(read.DefDatabase, expected.DefDatabase);
    EXPECT_EQ(read.OpcLibrary, expected.OpcLibrary);
    EXPECT_EQ(read.OpcDatabase, "");
    EXPECT_EQ(ReadServer(root, "srv1").Servidor, "srv1-host");
    // An unknown alias gives an empty record, not an error.
    EXPECT_EQ(ReadServer(root, "nope").Servidor, "");

    QListWidget list;
    list.addItem("old");
    // The listing replaces the "old" item instead of adding to it.
    EXPECT_TRUE(ListServersToListBox(root, list));
    EXPECT_EQ(Items(list), QStringList({"SRV1", "SRV2", "srv1"}));

    QComboBox combo;
    combo.addItem("old");
    int changes = 0;
    // Counts every change of current index while the combo is refilled.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    EXPECT_TRUE(ListServersToCombo(root, combo));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), "srv1");
    // The combo is filled with no current item and no signal, so nothing connected to it reacts
    // while it is loading.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ConfigXml, DatabasesTakeTheirServerFieldsFromTheServer) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    TxmlRegBanco written = SampleDatabase("DB1", "SRV1");
    // The chained assignment sets all five fields to the same text, none of which may show up on
    // reading.
    written.Servidor = written.Protocolo = written.Porta = written.DirFB = written.DefLibrary = "never stored";
    ASSERT_TRUE(WriteDatabase(root, written));
    ASSERT_TRUE(WriteDatabase(root, SampleDatabase("DB2", "SRV1")));
    EXPECT_EQ(ChildNames(Section("databases").firstChildElement("DB1")), kDatabaseChildren);

    const TxmlRegBanco read = ReadDatabase(root, "DB1");
    const TxmlRegServidor server = SampleServer("SRV1");
    EXPECT_EQ(read.AliasBanco, "DB1");
    EXPECT_EQ(read.AliasServidor, "SRV1");
    // These server fields come from the SRV1 record named in aliasservidor, not from what the
    // database record was written with.
    EXPECT_EQ(read.Servidor, server.Servidor);
    EXPECT_EQ(read.Protocolo, server.Protocolo);
    EXPECT_EQ(read.Porta, server.Porta);
    EXPECT_EQ(read.DirFB, server.DirFB);
    EXPECT_EQ(read.DefLibrary, server.DefLibrary);
    EXPECT_EQ(read.Banco, written.Banco);
    EXPECT_EQ(read.CharSet, written.CharSet);
    EXPECT_EQ(read.Dialeto, written.Dialeto);
    EXPECT_EQ(read.Usuario, written.Usuario);
    EXPECT_EQ(read.Senha, "pw-DB1");
    EXPECT_EQ(read.Papel, written.Papel);
    EXPECT_EQ(read.Backup, written.Backup);
    // Database aliases are matched with their letter case.
    EXPECT_EQ(ReadDatabase(root, "db1").AliasBanco, "");

    QListWidget list;
    EXPECT_TRUE(ListDatabasesWithServer(root, list));
    // Each item is the database alias and its server's, each followed by "^".
    EXPECT_EQ(Items(list), QStringList({"DB1^SRV1^", "DB2^SRV1^"}));
    EXPECT_TRUE(ListDatabasesOfServer(root, list, "SRV1"));
    EXPECT_EQ(Items(list), QStringList({"DB1", "DB2"}));
    // The server filter is case sensitive too; when nothing matches it returns false and leaves
    // the list empty.
    EXPECT_FALSE(ListDatabasesOfServer(root, list, "srv1"));
    EXPECT_EQ(list.count(), 0);
    TStringList names;
    EXPECT_TRUE(ListDatabaseNamesOfServer(root, names, "SRV1"));
    EXPECT_EQ(names.Lines(), QStringList({"DB1", "DB2"}));
}

// Deleting a server removes only its record; the databases that named it stay with their
// aliasservidor.
TEST_F(ConfigXml, ADatabaseWhoseServerWasDeletedKeepsItsServerAlias) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    WriteServer(root, SampleServer("SRV2"));
    WriteDatabase(root, SampleDatabase("DB1", "SRV1"));
    WriteDatabase(root, SampleDatabase("DB2", "SRV2"));
    ASSERT_TRUE(DeleteServer(root, "SRV2"));
    EXPECT_TRUE(AliasExists(root, "databases", "DB2"));  // the databases of a deleted server stay

    TxmlRegBanco orphan = ReadDatabase(root, "DB2");
    EXPECT_EQ(orphan.AliasServidor, "SRV2");
    // The concatenation is empty only when all five server fields read empty.
    EXPECT_EQ(orphan.Servidor + orphan.Protocolo + orphan.Porta + orphan.DirFB + orphan.DefLibrary, "");
    EXPECT_EQ(orphan.Banco, "/dados/DB2.fdb");
    EXPECT_EQ(orphan.Senha, "pw-DB2");
    EXPECT_EQ(orphan.Backup, SampleDatabase("DB2", "SRV2").Backup);

    QListWidget list;
    ListDatabasesWithServer(root, list);
    // While SRV2 is missing, DB2's item shows an empty server part, although the record still
    // names SRV2.
    EXPECT_EQ(Items(list), QStringList({"DB1^SRV1^", "DB2^^"}));
    EXPECT_FALSE(ListDatabasesOfServer(root, list, "SRV2"));
    TStringList names;
    EXPECT_FALSE(ListDatabaseNamesOfServer(root, names, "SRV2"));
    // An empty server alias matches no database, the orphan included.
    EXPECT_FALSE(ListDatabaseNamesOfServer(root, names, ""));

    // A dialog that loads the record and saves it again keeps its server.
    orphan.Senha = Stored(orphan.Senha);
    orphan.Backup = "/bk/c.fbk|1";
    // Senha was scrambled again just before, since reading gave the plain password and a save
    // expects the stored form.
    ASSERT_TRUE(WriteDatabase(root, orphan));
    EXPECT_EQ(Section("databases").firstChildElement("DB2").firstChildElement("aliasservidor").text(), "SRV2");
    // Once a server of the same alias is written again, the database is found under it and takes
    // its host.
    WriteServer(root, SampleServer("SRV2"));
    EXPECT_TRUE(ListDatabaseNamesOfServer(root, names, "SRV2"));
    EXPECT_EQ(names.Lines(), QStringList{"DB2"});
    EXPECT_EQ(ReadDatabase(root, "DB2").Servidor, "SRV2-host");
}

TEST_F(ConfigXml, PasswordsWithSpecialCharactersReadBackUnchanged) {
    CreateConfigXml(root);
    QString printable;
    // Every printable ASCII character, from the blank to the tilde, in one password.
    for (char c = ' '; c <= '~'; ++c) printable += QLatin1Char(c);
    const QString passwords[] = {
        "a&b<c>d'e",
        printable,
        "&amp;&lt;'",
        "  blanks at both ends  ",
        "tab\tcr\rlf\n",
        "éçãõ€",
        QString::fromUtf8("\xF0\x9F\x94\x91"),
        "",
    };
    for (const QString& password : passwords) {
        // The dialogs store the escaped scramble; the legacy import the bare scramble, which cannot
        // hold a double quote.
        QStringList forms{Stored(password)};
        if (!password.contains('"')) forms << ScramblePassword(password, kTime);
        // Both stored forms must read back as the same plain password, on the server and on the
        // database record alike.
        for (const QString& senha : forms) {
            TxmlRegServidor server = SampleServer("SRV1");
            server.Senha = senha;
            ASSERT_TRUE(WriteServer(root, server));
            TxmlRegBanco database = SampleDatabase("DB1", "SRV1");
            database.Senha = senha;
            ASSERT_TRUE(WriteDatabase(root, database));

            EXPECT_EQ(ReadServer(root, "SRV1").Senha, password) << password.toStdString();
            EXPECT_EQ(ReadDatabase(root, "DB1").Senha, password) << password.toStdString();
            // The file holds the given form as element text, so the XML layer escapes it once more.
            EXPECT_EQ(Section("servers").firstChildElement("SRV1").firstChildElement("senha").text(), senha);
        }
    }
    // The server is reset first, so that the last write below changes only the password. The raw
    // bytes must then hold the ampersand escaped twice: once by Stored and once by the file's
    // writer.
    WriteServer(root, SampleServer("SRV1"));
    TxmlRegServidor server = SampleServer("SRV1");
    server.Senha = Stored("&");
    WriteServer(root, server);
    EXPECT_TRUE(Bytes().contains("&amp;amp;")) << Bytes().toStdString();
}

// The refusal comes before anything is written, so the file keeps both its bytes and its aged
// time.
TEST_F(ConfigXml, APasswordWithADoubleQuoteIsRefusedAndTheFileKept) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    WriteDatabase(root, SampleDatabase("DB1", "SRV1"));
    const QByteArray before = Bytes();
    Age();

    TxmlRegServidor server = SampleServer("SRV1");
    server.Senha = "a\"b";  // reading would drop the quote
    EXPECT_EQ(ErrorOf([&] { WriteServer(root, server); }), InvalidPasswordMessage());
    TxmlRegBanco database = SampleDatabase("DB2", "SRV1");
    database.Senha = "\"";
    EXPECT_EQ(ErrorOf([&] { WriteDatabase(root, database); }), InvalidPasswordMessage());
    ExpectUntouched(before);
}

TEST_F(ConfigXml, AnAliasThatIsNotAnXmlNameIsRefusedAndTheFileKept) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    const QByteArray before = Bytes();
    Age();

    // Names that cannot be XML element names: a leading digit or hyphen, a blank, a colon, markup
    // characters, or nothing at all.
    const QString invalid[] = {"1 banco", "Banco Teste", "", "a:b", "<x>", "-x", "a&b"};
    for (const QString& alias : invalid) {
        EXPECT_FALSE(IsValidAlias(alias)) << alias.toStdString();
        const QString serverError = ErrorOf([&] { WriteServer(root, SampleServer(alias)); });
        // The message quotes the alias itself, so the user sees which name was refused.
        EXPECT_TRUE(serverError.contains("\"" + alias + "\" não é válido")) << serverError.toStdString();
        const QString databaseError = ErrorOf([&] { WriteDatabase(root, SampleDatabase(alias, "SRV1")); });
        EXPECT_TRUE(databaseError.contains("\"" + alias + "\" não é válido")) << databaseError.toStdString();
    }
    ExpectUntouched(before);
    EXPECT_EQ(ReadServer(root, "SRV1").Servidor, "SRV1-host");

    // Underscores, hyphens, dots and letters outside ASCII are valid, and each such alias is
    // written and read back.
    const QString valid[] = {"Banco_Teste-1.fdb", "Ação", "_x"};
    for (const QString& alias : valid) {
        EXPECT_TRUE(IsValidAlias(alias)) << alias.toStdString();
        ASSERT_TRUE(WriteDatabase(root, SampleDatabase(alias, "SRV1"))) << alias.toStdString();
        EXPECT_EQ(ReadDatabase(root, alias).AliasBanco, alias);
    }
}

// The alias offered for a file is always one the file can hold.
TEST(ConfigXmlAlias, SuggestedFromTheFileNameAndAlwaysValid) {
    // A suggestion is the file name in lower case, cut at its first dot. "db_" is put in front
    // when it would start with a digit or a hyphen, and blanks and colons become "_". The result
    // is empty when the name starts with a dot or the path has no file name.
    const std::pair<QString, QString> cases[] = {
        {"/x/My.Data.fdb", "my"},
        {"/dados/NovoBanco.fdb", "novobanco"},
        {"qtest", "qtest"},
        {"C:\\Dados\\Vendas.FDB", "vendas"},  // a Windows server's path
        {"/bk/2024.fdb", "db_2024"},          // an element name cannot start with a digit
        {"/bk/-x.fdb", "db_-x"},
        {"/bk/minha base:1.fdb", "minha_base_1"},  // blank and ":" cannot stand in a name
        {"/bk/ação.fdb", "ação"},
        {"/bk/.oculto.fdb", ""},
        {"/dados/", ""},
        {"", ""},
    };
    for (const auto& [path, alias] : cases) {
        EXPECT_EQ(SuggestAlias(path), alias) << path.toStdString();
        if (!alias.isEmpty()) {
            // An empty suggestion is not passed to IsValidAlias, which refuses the empty alias.
            EXPECT_TRUE(IsValidAlias(alias)) << alias.toStdString();
        }
    }
}

// U+0001 and U+FFFF are characters XML 1.0 cannot hold. The first refusal names the record and its
// field as "DB1/banco".
TEST_F(ConfigXml, AValueXmlCannotHoldIsRefusedAndTheFileKept) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    const QByteArray before = Bytes();
    Age();

    TxmlRegBanco database = SampleDatabase("DB1", "SRV1");
    database.Banco = QString("/dados/a") + QChar(0x01) + ".fdb";
    EXPECT_TRUE(ErrorOf([&] { WriteDatabase(root, database); }).contains("DB1/banco"));
    EXPECT_FALSE(ErrorOf([&] { WriteLastAlias(root, QString(QChar(0xFFFF))); }).isEmpty());
    ExpectUntouched(before);
}

// Each value is held to what the file's reader takes back: an alias up to the reader's longest name
// (counted in UTF-16 units), a port from 1 to 65535, no value of blanks alone (read back empty);
// refused in Portuguese, the file kept. Line breaks and long values read back as written.
TEST_F(ConfigXml, EveryValueIsHeldToWhatTheReaderTakesBack) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    // Exactly kMaxAliasLength UTF-16 units long, the longest alias the file takes; it must pass
    // through a write, a read and the registration list.
    const QString longest = "a" + QString(kMaxAliasLength - 1, QChar(0xE9));
    ASSERT_TRUE(WriteDatabase(root, SampleDatabase(longest, "SRV1")));
    EXPECT_EQ(ReadDatabase(root, longest).AliasBanco, longest);
    EXPECT_TRUE(ReadRegistrationList(root).databases.contains(longest + "^SRV1^"));
    TxmlRegBanco broken = SampleDatabase("DB1", "SRV1");
    // CR LF and a lone CR must come back as written. The backup path is 1 << 20 characters long,
    // plus "|1".
    broken.Banco = "/dados/a\r\nb\rc.fdb";
    broken.Backup = QString(1 << 20, 'x') + "|1";
    ASSERT_TRUE(WriteDatabase(root, broken));
    EXPECT_EQ(ReadDatabase(root, "DB1").Banco, broken.Banco);
    EXPECT_EQ(ReadDatabase(root, "DB1").Backup, broken.Backup);
    // Taken after the accepted writes, so every refusal below must leave this content and the aged
    // time.
    const QByteArray before = Bytes();
    Age();

    const struct {
        const char* name;
        std::function<void()> write;
        QString words;
    } refused[] = {
        {"an alias one longer than the reader takes",
         [&] { WriteDatabase(root, SampleDatabase(longest + "b", "SRV1")); }, "O alias tem 4097 caracteres"},
        {"an alias as long, with a character outside the basic plane",
         [&] { WriteServer(root, SampleServer("a" + QString(4094, 'b') + QString::fromUcs4(U"\U00010400"))); },
         "O alias tem 4097 caracteres"},
        {"a value of blanks alone",
         [&] {
             TxmlRegBanco b = SampleDatabase("DB2", "SRV1");
             b.Papel = "   ";
             WriteDatabase(root, b);
         },
         "\"DB2/papel\" tem só espaços"},
        {"port 0",
         [&] {
             TxmlRegServidor s = SampleServer("SRV2");
             s.Porta = "0";
             WriteServer(root, s);
         },
         "A porta \"0\" não é válida"},
        {"port 65536",
         [&] {
             TxmlRegServidor s = SampleServer("SRV2");
             s.Porta = "65536";
             WriteServer(root, s);
         },
         "A porta \"65536\" não é válida"},
        {"a port with a letter",
         [&] {
             TxmlRegServidor s = SampleServer("SRV2");
             s.Porta = "3050a";
             WriteServer(root, s);
         },
         "A porta \"3050a\" não é válida"},
        {"a port with a sign",
         [&] {
             TxmlRegServidor s = SampleServer("SRV2");
             s.Porta = "+3050";
             WriteServer(root, s);
         },
         "A porta \"+3050\" não é válida"},
    };
    // Each refusal must carry its words and stay under 200 characters, so it never repeats a value
    // as long as the backup above.
    for (const auto& c : refused) {
        const QString error = ErrorOf(c.write);
        EXPECT_TRUE(error.contains(c.words)) << c.name << ": " << error.toStdString();
        EXPECT_LT(error.size(), 200) << c.name << ": the message does not repeat a long value";
    }
    ExpectUntouched(before);
    // An empty port passes, and 65535 is the top of the range.
    EXPECT_TRUE(IsValidPort(""));
    EXPECT_TRUE(IsValidPort("65535"));
    EXPECT_FALSE(IsValidAlias(longest + "b"));
}

TEST_F(ConfigXml, DeletingRemovesOnlyTheNamedElement) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    WriteDatabase(root, SampleDatabase("DB1", "SRV1"));
    WriteDatabase(root, SampleDatabase("DB2", "SRV1"));
    const QByteArray before = Bytes();
    Age();
    // A miss, an alias in the wrong case, and an alias looked for in the wrong section all return
    // false and save nothing.
    EXPECT_FALSE(DeleteDatabase(root, "nope"));
    EXPECT_FALSE(DeleteDatabase(root, "db1"));
    EXPECT_FALSE(DeleteServer(root, "DB1"));  // looked up among the servers only
    ExpectUntouched(before);

    EXPECT_TRUE(DeleteDatabase(root, "DB1"));
    EXPECT_EQ(ChildNames(Section("databases")), QStringList{"DB2"});
    // Deleting the same alias a second time finds nothing.
    EXPECT_FALSE(DeleteDatabase(root, "DB1"));
}

TEST_F(ConfigXml, AliasExistsLooksInTheNamedSectionExactly) {
    CreateConfigXml(root);
    WriteServer(root, SampleServer("SRV1"));
    WriteDatabase(root, SampleDatabase("DB1", "SRV1"));
    EXPECT_TRUE(AliasExists(root, "servers", "SRV1"));
    // The match is exact: letter case and a leading blank both count, and a server alias is not
    // found among the databases.
    EXPECT_FALSE(AliasExists(root, "servers", "srv1"));
    EXPECT_FALSE(AliasExists(root, "servers", " SRV1"));
    EXPECT_FALSE(AliasExists(root, "databases", "SRV1"));
    EXPECT_TRUE(AliasExists(root, "databases", "DB1"));
}

TEST_F(ConfigXml, LastAliasIsWrittenAndClearedInPlace) {
    CreateConfigXml(root);
    EXPECT_EQ(ReadLastAlias(root), "");
    EXPECT_TRUE(WriteLastAlias(root, "DB1"));
    EXPECT_EQ(ReadLastAlias(root), "DB1");
    // Writing an empty alias clears the text but keeps the lastalias element, so the three
    // sections remain.
    EXPECT_TRUE(WriteLastAlias(root, ""));
    EXPECT_EQ(ReadLastAlias(root), "");
    EXPECT_EQ(ChildNames(Parsed().documentElement()), QStringList({"servers", "databases", "lastalias"}));
}

TEST_F(ConfigXml, TheSameLastAliasAgainLeavesTheFileAsItIs) {
    CreateConfigXml(root);
    ASSERT_TRUE(WriteLastAlias(root, "DB1"));
    // A marker: any save would write LF line ends, so bytes still holding CR LF prove the file was
    // not written.
    const QByteArray marked = Bytes().replace("\n", "\r\n");  // a rewrite would end the lines with LF
    WriteFile(marked);
    EXPECT_TRUE(WriteLastAlias(root, "DB1"));
    EXPECT_EQ(Bytes(), marked);
    // Only a different text, here differing only in case, is saved.
    EXPECT_TRUE(WriteLastAlias(root, "db1"));  // another name: written
    EXPECT_EQ(ReadLastAlias(root), "db1");
    EXPECT_NE(Bytes(), marked);
}

TEST_F(ConfigXml, ReadsAFileWrittenByHandAndCompletesWhatItLacks) {
    // No declaration, other whitespace, a server without "senha" and "opcdatabase", no "databases"
    // and no "lastalias".
    const QString stored = ScramblePassword("segredo", kTime);
    // Both SRV1 elements share a name, SRV2 holds only a host and a password, and the databases
    // section and lastalias are missing altogether.
    WriteFile(QString("<root><servers>\r\n"
                      "\t<SRV1><servidor>host1</servidor><protocolo>TCP/IP</protocolo><porta>3050</porta>"
                      "<dirfb>/opt/firebird/</dirfb><usuario>SYSDBA</usuario><deflibrary>lib1</deflibrary>"
                      "<defdatabase>db1</defdatabase><opclibrary/></SRV1>\r\n"
                      "\t<SRV1><servidor>second of the same name</servidor></SRV1>\r\n"
                      "\t<SRV2><servidor>host2</servidor><senha>%1</senha></SRV2>\r\n"
                      "</servers></root>\r\n")
                  .arg(stored)
                  .toUtf8());

    // The first SRV1 is read; the missing senha and opcdatabase read as empty strings.
    const TxmlRegServidor srv1 = ReadServer(root, "SRV1");
    EXPECT_EQ(srv1.Servidor, "host1");  // the first element of a name is the one used
    EXPECT_EQ(srv1.DefDatabase, "db1");
    EXPECT_EQ(srv1.Senha, "");
    EXPECT_EQ(srv1.OpcDatabase, "");
    EXPECT_EQ(ReadServer(root, "SRV2").Senha, "segredo");
    EXPECT_EQ(ReadLastAlias(root), "");
    QListWidget list;
    // With no databases section the listing returns false.
    EXPECT_FALSE(ListDatabasesWithServer(root, list));

    // Writing over the hand-written SRV1 completes all ten children; they are sorted so that only
    // which children exist is compared, not their order.
    ASSERT_TRUE(WriteServer(root, SampleServer("SRV1")));
    QStringList children = ChildNames(Section("servers").firstChildElement("SRV1"));
    children.sort();
    QStringList all = kServerChildren;
    all.sort();
    EXPECT_EQ(children, all);
    EXPECT_EQ(ReadServer(root, "SRV1").Senha, "pw-SRV1");
    // Any save writes the UTF-8 declaration the hand-written file lacked.
    EXPECT_TRUE(Bytes().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << Bytes().toStdString();
    ASSERT_TRUE(WriteDatabase(root, SampleDatabase("DB1", "SRV2")));
    ASSERT_TRUE(WriteLastAlias(root, "DB1"));
    // The missing sections are added, and the order servers, databases, lastalias holds.
    EXPECT_EQ(ChildNames(Parsed().documentElement()), QStringList({"servers", "databases", "lastalias"}));
    // DB1 takes its host from the hand-written SRV2.
    EXPECT_EQ(ReadDatabase(root, "DB1").Servidor, "host2");
    EXPECT_EQ(ReadLastAlias(root), "DB1");
}

// A Latin-1 byte under an ISO-8859-1 declaration is read as "ã", and it is still "ã" after the
// file has been saved as UTF-8.
TEST_F(ConfigXml, AFileInAnotherEncodingIsSavedAsUtf8) {
    WriteFile(
        QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><servers><SRV1>"
                   "<servidor>Jo\xE3o</servidor></SRV1></servers></root>"));
    EXPECT_EQ(ReadServer(root, "SRV1").Servidor, "João");
    ASSERT_TRUE(WriteLastAlias(root, "DB1"));
    EXPECT_TRUE(Bytes().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << Bytes().toStdString();
    EXPECT_EQ(ReadServer(root, "SRV1").Servidor, "João");
}

// The file exists, so CreateConfigXml returns true and does not replace it. Every read and write
// then throws, and the file is left as it was.
TEST_F(ConfigXml, AFileThatIsNotWellFormedIsReportedAndKept) {
    WriteFile("<root><servers><SRV1></servers>");
    const QByteArray before = Bytes();
    Age();
    EXPECT_TRUE(CreateConfigXml(root));
    EXPECT_TRUE(ErrorOf([&] { ReadServer(root, "SRV1"); }).contains("não é um XML válido"));
    QListWidget list;
    EXPECT_FALSE(ErrorOf([&] { ListDatabasesWithServer(root, list); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { WriteServer(root, SampleServer("SRV1")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { WriteLastAlias(root, "DB1"); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { DeleteServer(root, "SRV1"); }).isEmpty());
    ExpectUntouched(before);
}

// A full disk while another database is opened (its alias saved) or a registration is written: the
// registrations are all still there, and the error names the file.
TEST_F(ConfigXml, AFullDiskKeepsTheFileAndNamesIt) {
    // The setup asserts that the file is created here and saved twice before the disk is limited.
    ASSERT_FALSE(CreateConfigXml(root));
    ASSERT_TRUE(WriteServer(root, SampleServer("SRV1")));
    ASSERT_TRUE(WriteDatabase(root, SampleDatabase("DB1", "SRV1")));
    const QByteArray before = Bytes();
    Age();
    const std::function<void()> writes[] = {
        [&] { WriteLastAlias(root, "DB1"); },
        [&] { WriteDatabase(root, SampleDatabase("DB2", "SRV1")); },
        [&] { DeleteServer(root, "SRV1"); },
    };
    // TWriteLimit holds only inside the inner block, so the checks after it run with normal
    // writing again.
    for (const auto& write : writes) {
        QString error;
        {
            const TWriteLimit full(64);  // less than any of the files the writes make
            error = ErrorOf(write);
        }
        // Each failed save must name the file, and it must leave the old bytes and the old time,
        // so all registrations survive.
        EXPECT_TRUE(error.contains(Path())) << error.toStdString();
        ExpectUntouched(before);
    }
    QListWidget list;
    // Once the limit is gone, the list still holds the database written before.
    EXPECT_TRUE(ListDatabasesWithServer(root, list));
    EXPECT_EQ(Items(list), QStringList{"DB1^SRV1^"});
}

// Elements nested far deeper than the file ever holds are refused, not followed until the stack ends.
TEST_F(ConfigXml, ADeeplyNestedFileIsRefusedByName) {
    const int depth = 200000;
    QByteArray bytes = "<root><servers>";
    // Each level adds "<a>" and "</a>", 7 bytes, so depth * 8 + 64 covers the wrapper tags as
    // well.
    bytes.reserve(depth * 8 + 64);
    for (int i = 0; i < depth; ++i) bytes += "<a>";
    for (int i = 0; i < depth; ++i) bytes += "</a>";
    bytes += "</servers></root>";
    WriteFile(bytes);
    Age();
    const QString error = ErrorOf([&] { ReadServer(root, "SRV1"); });
    // The refusal names the file and says the elements are nested too deep; the write that follows
    // is refused too and saves nothing.
    EXPECT_TRUE(error.contains(Path()) && error.contains("aninhados")) << error.toStdString();
    EXPECT_FALSE(ErrorOf([&] { WriteServer(root, SampleServer("SRV1")); }).isEmpty());
    ExpectUntouched(bytes);
}

// The main window's list is read in one pass over the file: for every shape a file can take, written
// by the program or by hand, it holds what the readers of the whole document find, and a file they
// refuse is refused with the same words.
TEST_F(ConfigXml, TheRegistrationListReadsWhatTheDocumentsReadersRead) {
    // Seventy levels inside one server record, followed by a lastalias; both ways of reading must
    // give the same result on it.
    const QByteArray deep = [] {
        QByteArray bytes = "<root><servers><S>";
        for (int i = 0; i < 70; ++i) bytes += "<a>";
        for (int i = 0; i < 70; ++i) bytes += "</a>";
        return bytes + "</S></servers><lastalias>X</lastalias></root>";
    }();
    const struct {
        const char* shape;
        QByteArray bytes;
    } files[] = {
        {"written by the program", {}},
        {"only the root", "<root/>"},
        {"no sections", "<?xml version=\"1.0\"?><root></root>"},
        {"blanks around and within",
         "<root>\r\n <servers>\r\n  <S1> </S1>\r\n </servers>\r\n <databases>\r\n  <D1><alias>  D 1  </alias>"
         "<aliasservidor> S1 </aliasservidor></D1>\r\n  <D2><alias> </alias><aliasservidor>\t</aliasservidor></D2>"
         "</databases>\r\n <lastalias>  D1 </lastalias>\r\n</root>"},
        {"blanks only",
         "<root><servers/><databases><D><alias>   </alias></D></databases><lastalias>  </lastalias></root>"},
        {"no-break spaces",
         "<root><databases><D><alias>\xC2\xA0</alias></D></databases><lastalias>\xC2\xA0X</lastalias></root>"},
        {"CDATA",
         "<root><servers><S/></servers><databases><D><alias><![CDATA[A<1>]]></alias>"
         "<aliasservidor><![CDATA[ ]]>S</aliasservidor></D></databases><lastalias><![CDATA[  ]]></lastalias></root>"},
        {"comments and instructions",
         "<root><!-- c --><servers><!-- <X/> --><S/><?pi x?></servers><databases><D><alias>A<!-- B -->C</alias>"
         "<?pi y?><aliasservidor>S</aliasservidor></D></databases><lastalias>L<!--x-->M</lastalias></root>"},
        {"references",
         "<root><servers><S/></servers><databases><D><alias>A&amp;B&#32;C&lt;</alias>"
         "<aliasservidor>&#83;</aliasservidor></D></databases><lastalias>&#32;&#32;</lastalias></root>"},
        {"declared entities",
         "<!DOCTYPE root [<!ENTITY e \"E\"><!ENTITY s \"<S2/>\">]><root><servers><S/>&s;</servers>"
         "<databases><D><alias>&e;1</alias><aliasservidor>S2</aliasservidor></D></databases><lastalias>&e;</"
         "lastalias></root>"},
        {"elements within the texts",
         "<root><servers><S><x>y</x></S></servers><databases><D><alias>A<b>B<c>C</c></b> D</alias>"
         "<aliasservidor><i>S</i></aliasservidor></D></databases><lastalias>L<m>M</m></lastalias></root>"},
        {"names twice",
         "<root><servers><S/><S/></servers><servers><T/></servers><databases><D><alias>A</alias><alias>B</alias>"
         "<aliasservidor>T</aliasservidor><aliasservidor>S</aliasservidor></D><D/></databases><databases><E/>"
         "</databases><lastalias>1</lastalias><lastalias>2</lastalias></root>"},
        {"sections deeper or beside",
         "<root><x><servers><S/></servers></x><databases><D><y><alias>A</alias></y>"
         "</D></databases></root>"},
        {"prefixed names",
         "<root><servers><a:S/></servers><databases><b:D><alias>A</alias><aliasservidor>a:S"
         "</aliasservidor></b:D></databases></root>"},
        {"another encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><servers><S/></servers><databases><D>"
         "<alias>Jo\xE3o</alias></D></databases><lastalias>Jo\xE3o</lastalias></root>"},
        {"not well formed", "<root><servers><S></servers></root>"},
        {"no root", "<?xml version=\"1.0\"?>"},
        {"empty", ""},
        {"two roots", "<root/><root/>"},
        {"nested too deep", deep},
    };
    for (const auto& f : files) {
        // A null array marks the one shape built through the program's own writes; the "empty"
        // shape is a non-null empty array and is written raw.
        if (f.bytes.isNull()) {
            // Asserting a new file only works because this shape comes first, before any other
            // shape has written the file.
            ASSERT_FALSE(CreateConfigXml(root));
            ASSERT_TRUE(WriteServer(root, SampleServer("SRV1")));
            ASSERT_TRUE(WriteServer(root, SampleServer("SRV2")));
            ASSERT_TRUE(WriteDatabase(root, SampleDatabase("DB1", "SRV2")));
            // DB2 names a server that was never written, so its item has an empty server part.
            ASSERT_TRUE(WriteDatabase(root, SampleDatabase("DB2", "GONE")));
            ASSERT_TRUE(WriteLastAlias(root, "DB1"));
        } else {
            WriteFile(f.bytes);
        }
        TRegistrationList list;
        // Empty when the one-pass reader accepts the file; otherwise the message it throws.
        const QString error = ErrorOf([&] { list = ReadRegistrationList(root); });
        QListWidget servers;
        QListWidget databases;
        QString lastAlias;
        // The three readers of the whole document run in one ErrorOf, so the first that throws
        // stops the rest and gives the message compared below.
        const QString documentError = ErrorOf([&] {
            ListServersToListBox(root, servers);
            ListDatabasesWithServer(root, databases);
            lastAlias = ReadLastAlias(root);
        });
        // The same words, or none, from both ways of reading; on a refused file the lists below
        // are empty on both sides.
        EXPECT_EQ(error, documentError) << f.shape;
        EXPECT_EQ(list.servers, Items(servers)) << f.shape;
        EXPECT_EQ(list.databases, Items(databases)) << f.shape;
        EXPECT_EQ(list.lastAlias, lastAlias) << f.shape;
    }
    // A root without the file gives an empty database list rather than an error.
    EXPECT_EQ(ReadRegistrationList(root + "/nowhere").databases, QStringList());
}
