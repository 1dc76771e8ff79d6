// tests/main/maintenance/OperationLogTest.cpp
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OperationLog.h"

// Each case checks that FileName builds the name from alias, word and the clock as
// ddMMyyyy_hhmmss, so 7 March 2026 09:05:04 gives "07032026_090504"; an empty alias leaves the
// name starting with "_".
TEST(OperationLog, NamesFollowTheAliasTheWordAndTheClock) {
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    const struct {
        const char* alias;
        const char* word;
        const char* name;
    } cases[] = {
        {"Vendas", "backup", "Vendas_backup_07032026_090504.txt"},
        {"", "validacao", "_validacao_07032026_090504.txt"},  // no database loaded
        {"Estoque 2", "reparacao", "Estoque 2_reparacao_07032026_090504.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OperationLog::FileName("/w/Arquivos/", c.alias, c.word, when), QString("/w/Arquivos/") + c.name);
}

TEST(OperationLog, SavesEveryLineWithCrLfAndReplacesAnOlderFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath("Arquivos/x_backup.txt");  // the folder is made when missing
    // This first save is replaced by the second one, so "old" must be absent from the bytes read
    // back.
    OperationLog::Save(name, {"old"});
    OperationLog::Save(name, {"Backup iniciado.", "", "ação concluída"});
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line, the empty one too, ends in CRLF, and the text is expected in UTF-8.
    EXPECT_EQ(file.readAll(), QString("Backup iniciado.\r\n\r\nação concluída\r\n").toUtf8());
}
