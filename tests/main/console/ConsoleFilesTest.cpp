// tests/main/console/ConsoleFilesTest.cpp
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "ConsoleFiles.h"
#include "QtPrinters.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// While it lives, no file of the process may grow past a few bytes: a write fails as on a full
// disk, whatever the user's rights.
class TinyFileLimit {
public:
    TinyFileLimit() {
        getrlimit(RLIMIT_FSIZE, &FBefore);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = FBefore;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileLimit() {
        setrlimit(RLIMIT_FSIZE, &FBefore);
        std::signal(SIGXFSZ, FSignal);
    }

private:
    rlimit FBefore{};
    void (*FSignal)(int) = nullptr;
};

}  // namespace

TEST(ConsoleFiles, EncodesOneLinePerStatement) {
    EXPECT_EQ(ConsoleFiles::EncodeHistory({"select 1 from rdb$database", "select a\r\nfrom t"}),
              QByteArray("1@select 1 from rdb$database\r\n2@select a^from t\r\n"));
    EXPECT_EQ(ConsoleFiles::EncodeHistory({"  select 1 \r\n"}), QByteArray("1@select 1\r\n"));  // outer blanks go
    EXPECT_EQ(ConsoleFiles::EncodeHistory({QString::fromUtf8("select 'ação'")}),
              QString::fromUtf8("1@select 'ação'\r\n").toUtf8());
    EXPECT_EQ(ConsoleFiles::EncodeHistory({}), QByteArray());
    // Every line end, as the editor or a file gave it, keeps the statement on its line.
    EXPECT_EQ(ConsoleFiles::EncodeHistory({"select a\nfrom t\rwhere 1 = 1\r\n  and 2 = 2"}),
              QByteArray("1@select a^from t^where 1 = 1^  and 2 = 2\r\n"));
}

// Numbers in the file are not used; "^" and lone line breaks come back as the format says.
TEST(ConsoleFiles, DecodesLinesIntoStatements) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList statements;
    };
    const Case cases[] = {
        {"numbers ignored", "7@x\r\n9@y^z\r\n", {"x", "y\r\nz"}},
        {"no @", "select 1\r\n", {"select 1"}},
        {"only the first @", "1@a@b\r\n", {"a@b"}},
        {"empty line", "1@a\r\n\r\n2@b", {"a", "", "b"}},
        {"lone LF and CR", "1@a\n2@b\r3@c\r\n", {"a", "b", "c"}},
        {"Windows-1252", "1@select '\xE7\xE3o'\r\n", {QString::fromUtf8("select 'ção'")}},
        {"UTF-8", "1@select '\xC3\xA7\xC3\xA3o'\r\n", {QString::fromUtf8("select 'ção'")}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleFiles::DecodeHistory(c.bytes), c.statements) << c.what;
}

TEST(ConsoleFiles, PathRefusesAnAliasThatNamesAnotherFolder) {
    EXPECT_EQ(ConsoleFiles::HistoryPath("/r/Roteiros/", "Vendas"), "/r/Roteiros/SQLInterativa_Vendas.sql");
    EXPECT_EQ(ConsoleFiles::HistoryPath("/r/Roteiros/", ""), "/r/Roteiros/SQLInterativa_.sql");
    EXPECT_THROW(ConsoleFiles::HistoryPath("/r/Roteiros/", "//Local"), EHistoryFileError);
    EXPECT_THROW(ConsoleFiles::HistoryPath("/r/Roteiros/", "../x"), EHistoryFileError);
}

TEST(ConsoleFiles, SaveRoundTripsAndAFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SQLInterativa_x.sql");
    const QStringList statements = {"select 1 from t", "select a\r\nfrom t", QString::fromUtf8("select 'é'")};
    ConsoleFiles::SaveHistory(path, statements);
    EXPECT_EQ(ConsoleFiles::LoadHistory(path), statements);

    // The new version cannot be written whole: the old file stays as it was, and nothing else.
    Write(path, "1@old\r\n");
    {
        const TinyFileLimit full;
        EXPECT_ANY_THROW(ConsoleFiles::SaveHistory(path, {"select a much longer statement from t"}));
    }
    EXPECT_EQ(Bytes(path), QByteArray("1@old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SQLInterativa_x.sql"});

    EXPECT_ANY_THROW(ConsoleFiles::LoadHistory(dir.filePath("none.sql")));
}

// A statement the history would not give back as saved (a "^" in it, which reads as a line break) is
// refused, naming it, before the file takes the old one's place; line ends of every kind read back
// as CR LF, and pass.
TEST(ConsoleFiles, AStatementTheHistoryWouldNotGiveBackIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SQLInterativa_x.sql");
    Write(path, "1@old\r\n");
    try {
        ConsoleFiles::SaveHistory(path, {"select 1 from t", "select 'a^b' from t"});
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8("A instrução 2 do histórico")))
            << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    EXPECT_EQ(Bytes(path), QByteArray("1@old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SQLInterativa_x.sql"});

    ConsoleFiles::SaveHistory(path, {"select a\nfrom t\rwhere 1 = 1", QString::fromUtf8(" select 'ç' \r\n")});
    EXPECT_EQ(ConsoleFiles::LoadHistory(path),
              (QStringList{"select a\r\nfrom t\r\nwhere 1 = 1", QString::fromUtf8("select 'ç'")}));
}

// Statements can hold passwords: a history is its user's alone, also one rewritten over a file
// others could read, and so is a new script file; a script file that exists keeps its mode.
TEST(ConsoleFiles, FilesOfStatementsArePrivate) {
    QTemporaryDir dir;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions shared = owner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto mode = [](const QString& path) {
        return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QString history = dir.filePath("SQLInterativa_x.sql");
    ConsoleFiles::SaveHistory(history, {"alter user U password 'segredo'"});
    EXPECT_EQ(mode(history), owner);
    ASSERT_TRUE(QFile::setPermissions(history, shared));
    ConsoleFiles::SaveHistory(history, {"alter user U password 'outro'"});
    EXPECT_EQ(mode(history), owner);

    const QString script = dir.filePath("Roteiro.txt");
    ConsoleFiles::WriteScript(script, "alter user U password 'segredo';");
    EXPECT_EQ(mode(script), owner);
    const QString chosen = dir.filePath("compartilhado.txt");
    Write(chosen, "old");
    ASSERT_TRUE(QFile::setPermissions(chosen, shared));
    ConsoleFiles::WriteScript(chosen, "select 1 from rdb$database;");
    EXPECT_EQ(mode(chosen), shared);
}
