/*
 * Tests TIniFile against real files in a per-test temporary folder. Each test either prepares raw
 * bytes with WriteBytes or writes through TIniFile, then compares the file's bytes with ReadBytes
 * or reads values back. The fixture's ExpectRefused checks that a refused write throws
 * EIniFileException carrying given words and leaves the file's bytes as they were. Together the
 * cases fix the on-disk format (CRLF lines, keys in first-write order, a blank line between
 * sections), case-insensitive names, fresh reads of changes made by others, and that a file that
 * cannot be read, written or read back never replaces the old one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "FullDisk.h"
#include "IniFile.h"
#include "QtPrinters.h"
#include "TestFiles.h"

namespace {

// An empty array comes back when the file cannot be opened, so a missing file and an empty one
// compare equal; tests that must tell them apart use QFile::exists.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from the helper: the write is skipped but the
// calling test goes on and fails later on the bytes.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// QTemporaryDir is removed with the fixture, so no test sees another test's file.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The path names no file until a test or a TIniFile write creates it.
    QString path() const { return dir.filePath("Quarvel.cfg"); }
    // Writing the value is refused with an error holding the words, and the file keeps its bytes.
    void ExpectRefused(TIniFile& ini, const QString& section, const QString& key, const QString& value,
                       const QString& words, const QByteArray& before) {
        // Reaching ADD_FAILURE means the write went through without an error.
        try {
            ini.WriteString(section, key, value);
            ADD_FAILURE() << section.toStdString() << "/" << key.toStdString() << "=" << value.toStdString()
                          << ": no error";
        } catch (const EIniFileException& e) {
            // e.what() is read as UTF-8 so words beyond ASCII in the message compare correctly.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(words)) << e.what();
        }
        // The bytes are checked whether or not the throw came, so a write that was accepted and
        // also changed the file reports both faults.
        EXPECT_EQ(ReadBytes(path()), before) << key.toStdString() << "=" << value.toStdString();
    }
};

// The third write goes back into the first section instead of adding a second header with the same
// name. '#' in section names and keys is an ordinary character, not a comment mark.
TEST_F(IniFileTest, WritesWholeFileWithCrLfInOrder) {
    TIniFile ini(path());
    ini.WriteString("Guia Tabelas", "Navegacao Fundo", "-16777211");
    ini.WriteString("fMain#CLIENTES#Banco 1", "Nome # 1", "1;80");
    ini.WriteString("Guia Tabelas", "Navegacao Cor", "0");
    // Every line ends in CRLF, the last one included, and one blank line separates the two
    // sections.
    EXPECT_EQ(ReadBytes(path()),
              "[Guia Tabelas]\r\nNavegacao Fundo=-16777211\r\nNavegacao Cor=0\r\n"
              "\r\n[fMain#CLIENTES#Banco 1]\r\nNome # 1=1;80\r\n");
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase) {
    TIniFile ini(path());
    ini.WriteString("FormStatus", "Maximized", "0");
    // Lookups ignore letter case in both the section and the key.
    EXPECT_EQ(ini.ReadString("formstatus", "MAXIMIZED", "x"), "0");
    ini.WriteString("FORMSTATUS", "maximized", "1");  // the same key, changed in place
    // The key keeps the spelling of its first write; only the value changes, and no second entry
    // is added.
    EXPECT_EQ(ini.ReadSectionValues("FormStatus"), QStringList{"Maximized=1"});
    // The section also keeps its first spelling.
    EXPECT_EQ(ini.ReadSections(), QStringList{"FormStatus"});
}

TEST_F(IniFileTest, KeysWithBlanksAndHashReadBack) {
    TIniFile ini(path());
    const QString section = "dbgGrid#RDB$RELATIONS#Meu Banco";
    ini.WriteString(section, "Coluna # 1", "1;120");
    ini.WriteString(section, "#", "hash only");
    ini.WriteString(section, "a;b", "semicolon");
    // Case-insensitive lookup also works when the key contains blanks and '#'.
    EXPECT_EQ(ini.ReadString(section, "coluna # 1", ""), "1;120");
    EXPECT_EQ(ini.ReadString(section, "#", ""), "hash only");
    EXPECT_EQ(ini.ReadString(section, "a;b", ""), "semicolon");
    // ReadSection gives the keys as written and in file order.
    EXPECT_EQ(ini.ReadSection(section), (QStringList{"Coluna # 1", "#", "a;b"}));
}

TEST_F(IniFileTest, ReadsHandWrittenFilesAndKeepsTheirLines) {
    // LF line endings, a ';' comment, blanks around the key and the value, a line without '=' and
    // a blank line, as a person might write them.
    WriteBytes(path(),
               "; preferences\n[Internet]\n  Site Desenvolvedor  =  www.example.com  \n"
               "not a key line\n\n[Theme]\nThemeName=azul\n");
    TIniFile ini(path());
    // The blanks around the key and the value are dropped when reading.
    EXPECT_EQ(ini.ReadString("internet", "site desenvolvedor", ""), "www.example.com");
    EXPECT_EQ(ini.ReadString("Theme", "ThemeName", ""), "azul");
    // A line with no '=' is not a key.
    EXPECT_FALSE(ini.ValueExists("Internet", "not a key line"));

    ini.WriteString("Internet", "Desabilitar Acesso", "N");  // after the last key, before the blank line
    // The whole file is rewritten: every other line keeps its text (the comment, the blanks, the
    // keyless line), and only the line endings become CRLF.
    EXPECT_EQ(ReadBytes(path()),
              "; preferences\r\n[Internet]\r\n  Site Desenvolvedor  =  www.example.com  \r\n"
              "not a key line\r\nDesabilitar Acesso=N\r\n\r\n[Theme]\r\nThemeName=azul\r\n");
}

TEST_F(IniFileTest, ReadsWindows1252Files) {
    WriteBytes(path(), "[Emails]\r\nNome=Jo\xE3o da Concei\xE7\xE3o\r\n");
    TIniFile ini(path());
    // The test expects bytes that are not valid UTF-8 to be read as Windows-1252.
    EXPECT_EQ(ini.ReadString("Emails", "Nome", ""), QString::fromUtf8("João da Conceição"));
    ini.WriteString("Emails", "Outro", QString::fromUtf8("ação"));
    // After one write the whole file is stored as UTF-8, the older value included.
    EXPECT_EQ(ReadBytes(path()), QString::fromUtf8("[Emails]\r\nNome=João da Conceição\r\nOutro=ação\r\n").toUtf8());
}

TEST_F(IniFileTest, NumbersAndBooleans) {
    WriteBytes(path(), "[S]\r\nA=12\r\nB=abc\r\nC=0x10\r\nD=2\r\nE=0\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("S", "A", -1), 12);
    // ReadInteger returns the default for text that is not a number and for a missing key.
    EXPECT_EQ(ini.ReadInteger("S", "B", -1), -1);  // not a number: the default
    // A 0x prefix is read as hexadecimal: 0x10 gives 16.
    EXPECT_EQ(ini.ReadInteger("S", "C", -1), 16);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", -1), -1);
    // Any nonzero number reads as true: 2 gives true and 0 gives false.
    EXPECT_TRUE(ini.ReadBool("S", "D", false));
    EXPECT_FALSE(ini.ReadBool("S", "E", true));
    // With a default of true, "abc" still reads true, so text that is not a number never reads as
    // false.
    EXPECT_TRUE(ini.ReadBool("S", "B", true));
    ini.WriteBool("S", "F", true);
    ini.WriteInteger("S", "G", -16777201);
    // WriteBool stores true as "1".
    EXPECT_EQ(ini.ReadString("S", "F", ""), "1");
    // A negative integer is written in decimal with its sign.
    EXPECT_EQ(ini.ReadString("S", "G", ""), "-16777201");
}

TEST_F(IniFileTest, DeletesKeysAndSections) {
    TIniFile ini(path());
    ini.WriteString("Servers", "a", "1");
    ini.WriteString("Servers", "b", "2");
    ini.WriteString("CurrentVersion", "ProductVersion", "1.0.0");
    // DeleteKey matches names without regard to case, like the lookups.
    ini.DeleteKey("servers", "A");
    EXPECT_EQ(ini.ReadSection("Servers"), QStringList{"b"});
    ini.DeleteKey("Servers", "b");
    EXPECT_TRUE(ini.SectionExists("Servers"));  // the header stays
    // EraseSection removes the header and every key under it.
    ini.EraseSection("SERVERS");
    EXPECT_FALSE(ini.SectionExists("Servers"));
    // Other sections are left as they were.
    EXPECT_EQ(ini.ReadString("CurrentVersion", "ProductVersion", ""), "1.0.0");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnlyByAWrite) {
    TIniFile ini(path());
    // A missing file reads as empty, so the default comes back.
    EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
    ini.EraseSection("S");
    ini.DeleteKey("S", "K");
    // Erasing or deleting on a missing file creates nothing.
    EXPECT_FALSE(QFile::exists(path()));
    ini.WriteString("S", "K", "v");
    EXPECT_EQ(ReadBytes(path()), "[S]\r\nK=v\r\n");
}

// Each object works from the file's current content and not from its own earlier view. The second
// write therefore keeps the first object's key, and each object reads what the other wrote.
TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersChanges) {
    TIniFile first(path());
    TIniFile second(path());
    first.WriteString("S", "a", "1");
    second.WriteString("S", "b", "2");
    EXPECT_EQ(first.ReadString("S", "b", ""), "2");
    EXPECT_EQ(second.ReadString("S", "a", ""), "1");
}

// A path that exists but cannot be read must raise an error on every use, reads included.
// Otherwise a write would start from an empty view of the file and overwrite what it holds.
TEST_F(IniFileTest, AnExistingFileThatCannotBeReadIsReportedAndNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;  // leaves something at the path that cannot be read
    };
    const Case cases[] = {
        {"a folder in its place", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        {"a file without read permission",
         [](const QString& p) {
             WriteBytes(p, "[Theme]\r\nThemeName=azul\r\n");
             ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::WriteOwner));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the folder made by the first case does not block the
        // second.
        QTemporaryDir folder;
        const QString file = folder.filePath("Quarvel.cfg");
        c.make(file);
        // A folder is never isFile, so that case always runs.
        if (QFileInfo(file).isFile() && QFile(file).open(QIODevice::ReadOnly)) continue;  // the superuser reads it
        // Kind, size and time are taken before any use, to show afterwards that nothing was
        // replaced.
        const QFileInfo before(file);
        TIniFile ini(file);
        const std::function<void()> uses[] = {
            [&] { ini.ReadString("Theme", "ThemeName", "default"); },
            [&] { ini.ReadSections(); },
            [&] { ini.ValueExists("Theme", "ThemeName"); },
            [&] { ini.WriteString("Theme", "ThemeName", "verde"); },
            [&] { ini.DeleteKey("Theme", "ThemeName"); },
            [&] { ini.EraseSection("Theme"); },
        };
        for (const auto& use : uses) {
            try {
                use();
                ADD_FAILURE() << "no error";
            } catch (const EIniFileException& e) {
                // Each message names the file, so the user knows which one failed.
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
            }
        }
        const QFileInfo after(file);
        // The folder case must still be a folder and the file case still a file.
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        // No temporary or leftover file, hidden ones included, may remain beside the real one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{"Quarvel.cfg"});
    }
}

// A read-only file is read as ever; every change is refused with the file's name and the file stays.
TEST_F(IniFileTest, AReadOnlyFileReadsAndIsNeverReplaced) {
    WriteBytes(path(), "[Theme]\r\nThemeName=azul\r\n");
    // Owner and group may read it; nobody may write it.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TIniFile ini(path());
    // Reading is unaffected by the missing write permission.
    EXPECT_EQ(ini.ReadString("Theme", "ThemeName", ""), "azul");
    const std::function<void()> changes[] = {
        [&] { ini.WriteString("Theme", "ThemeName", "verde"); },
        [&] { ini.WriteString("Internet", "Site Desenvolvedor", "x.example"); },
        [&] { ini.DeleteKey("Theme", "ThemeName"); },
        [&] { ini.EraseSection("Theme"); },
    };
    for (const auto& change : changes) {
        try {
            change();
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            // The message must carry both the path and the words "somente leitura".
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path()) &&
                        QString::fromUtf8(e.what()).contains("somente leitura"))
                << e.what();
        }
    }
    // No change went through, so the file keeps its original bytes.
    EXPECT_EQ(ReadBytes(path()), "[Theme]\r\nThemeName=azul\r\n");
}

// A value or key that would not read back as written (a line break or another control character
// would end or split its line) is refused, naming the key, and nothing is written.
TEST_F(IniFileTest, ValuesThatWouldNotReadBackAreRefused) {
    TIniFile ini(path());
    ini.WriteString("Internet", "Site Desenvolvedor", "x.example");
    // Each refused case below is compared with these bytes.
    const QByteArray before = ReadBytes(path());
    const struct {
        QString key, value;
    } cases[] = {
        {"Site Desenvolvedor", "a.example\nb.example"},
        {"Site Desenvolvedor", "a.example\r"},
        {"Site Desenvolvedor", QString("a") + QChar(0x1b) + "b"},
        {"Site Desenvolvedor", QString("a") + QChar(0x7f)},
        {"Novo\nChave", "x"},
    };
    // The words expected in the error are the key itself, so each refusal must name the key.
    for (const auto& c : cases) ExpectRefused(ini, "Internet", c.key, c.value, c.key, before);
    ini.WriteString("Internet", "Site Desenvolvedor", QString::fromUtf8("já\tcom tabulação"));  // a tab reads back
    // A tab and text beyond ASCII read back exactly as written.
    EXPECT_EQ(ini.ReadString("Internet", "Site Desenvolvedor", ""), QString::fromUtf8("já\tcom tabulação"));
}

// What the format reads otherwise (a "=" in a key, a key taken for a comment or a section, a "]" in a
// section's name) is found by reading the file back before it takes the old one's place: refused,
// naming the key, the file as it was. Blanks around a value are the format's to drop, and pass.
TEST_F(IniFileTest, AFileThatWouldNotReadBackNeverTakesThePlace) {
    TIniFile ini(path());
    // The key "0" is written once so that later checks have a known earlier value.
    ini.WriteString("Emails", "0", "conta");
    const QByteArray before = ReadBytes(path());
    const struct {
        QString section, key;
    } cases[] = {
        {"Emails", "a=b"}, {"Emails", ";nota"}, {"Emails", "[outra]"}, {"con]ta", "SMTP"}, {"Emails", "="},
    };
    // Each case fails only when the new file is read back. The error carries "ficou como estava",
    // and the file keeps the bytes it had.
    for (const auto& c : cases) ExpectRefused(ini, c.section, c.key, "valor", "ficou como estava", before);
    // The new file written for the read-back check does not stay beside the real one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Quarvel.cfg"});
    // The object's own view also keeps only the earlier key, not the refused one.
    EXPECT_EQ(ini.ReadSectionValues("Emails"), QStringList{"0=conta"});
    ini.WriteString("Emails", "1", "  com espaços  ");
    // A fresh object reads from disk: the blanks around the value are dropped on read, and the
    // write is not refused for it.
    EXPECT_EQ(TIniFile(path()).ReadString("Emails", "1", ""), "com espaços");
    // IniSectionNameReadsBack refuses a ']' inside a name and a leading blank, and passes '#' and
    // inner blanks.
    EXPECT_FALSE(IniSectionNameReadsBack("con]ta"));
    EXPECT_FALSE(IniSectionNameReadsBack(" conta"));
    EXPECT_TRUE(IniSectionNameReadsBack("conta #1"));
}

TEST_F(IniFileTest, AFailedWriteRaisesAndCreatesNothing) {
    TIniFile ini(dir.filePath("missing/folder/file.ini"));
    // The folders of the path do not exist, so the write fails.
    EXPECT_THROW(ini.WriteString("S", "K", "v"), EIniFileException);
    // The failed write creates none of the missing folders.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

// A full disk: the file stays byte for byte, and the error names it.
TEST_F(IniFileTest, AFullDiskKeepsTheFileAndNamesIt) {
    TIniFile ini(path());
    ini.WriteString("Theme", "ThemeName", "Padrao");
    const QByteArray before = ReadBytes(path());
    try {
        // The limit is half the current file's size and holds while the object lives, so the
        // rewritten file cannot be finished.
        const TWriteLimit full(before.size() / 2);
        ini.WriteString("Theme", "ThemeName", "Escuro");
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path())) << e.what();
    }
    // The disk keeps the old bytes, and the object still reads the old value.
    EXPECT_EQ(ReadBytes(path()), before);
    EXPECT_EQ(ini.ReadString("Theme", "ThemeName", ""), "Padrao");
}

// What another program does to the file is seen by the next read, however soon it comes.
TEST_F(IniFileTest, ChangesMadeByOthersAreSeenAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        QString expected;
    };
    const Case cases[] = {
        {"rewritten in place, same size", [](const QString& p) { WriteBytes(p, "[S]\r\nK=2\r\n"); }, "2"},
        {"replaced by another file",
         [](const QString& p) {
             WriteBytes(p + ".new", "[S]\r\nK=3\r\n");
             QFile::remove(p);
             QFile::rename(p + ".new", p);
         },
         "3"},
        {"removed", [](const QString& p) { QFile::remove(p); }, "none"},
    };
    for (const Case& c : cases) {
        // Each case starts again from K=1, overwriting whatever the previous case left.
        WriteBytes(path(), "[S]\r\nK=1\r\n");
        // The object is const, so reads alone must notice the change.
        const TIniFile ini(path());
        // This read comes before the change; the next one must not reuse what it found.
        EXPECT_EQ(ini.ReadString("S", "K", "none"), "1") << c.name;
        c.change(path());
        EXPECT_EQ(ini.ReadString("S", "K", "none"), c.expected) << c.name;
    }
}

// A file of tens of megabytes read one value a call, as the preferences are: it is parsed once,
// not once a value, so the reads end.
TEST_F(IniFileTest, AHugeFileReadOneValueACall) {
    // HugePreferences builds a file of tens of megabytes, per the comment above.
    const QByteArray bytes = HugePreferences();
    WriteBytes(path(), bytes);
    const TIniFile ini(path());
    // 500 rounds of two reads each; ASSERT stops at the first mismatch instead of reporting it 500
    // times.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ini.ReadString("Janelas", "SaveWindowsLength", ""), "S");
        // i*7 spreads the lookups over sections 0 to 3493, each expected to hold Chave 99 as 40
        // 'x'.
        ASSERT_EQ(ini.ReadString("Guia " + QString::number(i * 7), "Chave 99", ""), QByteArray(40, 'x'));
    }
}

// Several keys in one write leave the file as writing them one by one does; a write that changes
// nothing leaves the file alone.
TEST_F(IniFileTest, SeveralKeysInOneWrite) {
    TIniFile oneByOne(dir.filePath("one.ini"));
    oneByOne.WriteString("Antes", "X", "1");
    oneByOne.WriteString("Grade", "ID", "1;64");
    oneByOne.WriteString("Grade", "NOME", "0;120");
    TIniFile together(path());
    together.WriteString("Antes", "X", "1");
    together.WriteStrings("Grade", {{"ID", "1;64"}, {"NOME", "0;120"}});
    // Both keys go into the existing section in one write and give the same bytes as two
    // WriteString calls.
    EXPECT_EQ(ReadBytes(path()), ReadBytes(oneByOne.FileName()));

    ASSERT_TRUE(QFile::remove(oneByOne.FileName()));
    ASSERT_TRUE(QFile::rename(path(), oneByOne.FileName()));
    // After these three steps one.ini and path() both hold the bytes written together: one.ini for
    // comparing, path() to be written again.
    ASSERT_TRUE(QFile::copy(oneByOne.FileName(), path()));
    const QFileInfo before(path());
    // The same values in another order and letter case: nothing changes, so no write should
    // happen.
    TIniFile(path()).WriteStrings("Grade", {{"nome", "0;120"}, {"ID", "1;64"}});
    // An empty list adds no section.
    TIniFile(path()).WriteStrings("Vazia", {});
    const QFileInfo after(path());
    // An unchanged modification time shows the file was not rewritten at all.
    EXPECT_EQ(after.fileTime(QFileDevice::FileModificationTime), before.fileTime(QFileDevice::FileModificationTime));
    EXPECT_EQ(ReadBytes(path()), ReadBytes(oneByOne.FileName()));
}

// Sections replaced together are one write: the sections erased go, each written one holds only its
// keys; a value of any of them that would not read back leaves the whole file as it was.
TEST_F(IniFileTest, SectionsReplacedTogetherAreOneWrite) {
    TIniFile ini(path());
    ini.WriteStrings("Emails", {{"0", "velha"}, {"1", "outra"}});
    // "velha" gets two keys, so the later replacement can show that Extra goes.
    ini.WriteStrings("velha", {{"SMTP", "smtp.velho"}, {"Extra", "x"}});
    const QByteArray before = ReadBytes(path());
    for (const QString& key : {QString("a=b"), QString(";nota")}) {
        // Emails is erased and written again together with a new section "nova" whose key does not
        // read back; the whole call is refused.
        EXPECT_THROW(ini.ReplaceSections({"Emails"}, {{"Emails", {{"0", "nova"}}}, {"nova", {{key, "v"}}}}),
                     EIniFileException);
        EXPECT_EQ(ReadBytes(path()), before) << key.toStdString();
    }
    // A value with a line break, even in a section that is not erased, leaves Emails in place too.
    EXPECT_THROW(ini.ReplaceSections({"Emails"}, {{"nova", {{"SMTP", "a\nb"}}}}), EIniFileException);
    EXPECT_EQ(ReadBytes(path()), before);

    // "velha" is not in the erase list, yet being written it keeps only SMTP, and Extra is gone.
    ini.ReplaceSections({"Emails"}, {{"Emails", {{"0", "velha"}}}, {"velha", {{"SMTP", QString::fromUtf8("smtp.é")}}}});
    // A fresh object reads what is on disk, not any object's view.
    const TIniFile read(path());
    EXPECT_EQ(read.ReadSectionValues("Emails"), QStringList{"0=velha"});
    EXPECT_EQ(read.ReadSectionValues("velha"), QStringList{QString::fromUtf8("SMTP=smtp.é")});
    // No temporary file remains after the successful replacement either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Quarvel.cfg"});
}
