// Which words a name must be quoted for comes from the server: every keyword its language reference
// lists is offered to it unquoted where a name goes, and the program's list of reserved words is
// exactly the set it refuses there, or reads as something other than the name.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "FbFixture.h"
#include "PxoSQL.h"
#include "PxoUtils.h"

namespace {

// The documented keywords, one a line.
QStringList DocumentedKeywords() {
    QFile file(qEnvironmentVariable("QUARVEL_TEST_DATA") + "/firebird3-keywords.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && !word.startsWith('#')) words << word;
    }
    return words;
}

QString Sorted(const QSet<QString>& words) {
    QStringList list(words.begin(), words.end());
    list.sort();
    return list.join(' ');
}

}  // namespace

class ServerKeywords : public FbDatabaseTest {};

TEST_F(ServerKeywords, TheReservedWordsAreThoseTheServerDoesNotReadAsAName) {
    const QStringList offered = DocumentedKeywords();
    ASSERT_GT(offered.size(), 400);
    ASSERT_TRUE(offered.contains("LOCALTIME") && offered.contains("LOCALTIMESTAMP"));
    // A table with a column of every word, each holding its own number.
    QStringList columns, values;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        columns << QuoteIdentifierForDialect(3, offered[i]) + " integer";
        values << QString::number(i);
    }
    OpenWith({"create table KEYWORDS (" + columns.join(", ") + ")"},
             {"insert into KEYWORDS values (" + values.join(", ") + ")"});

    QSet<QString> refused;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        const QString& word = offered[i];
        auto statement = Linked<TPxoSQL>();
        // Where a statement names an object: a parse error.
        statement->SetSQL("create table " + word + " (X integer)");
        try {
            statement->Prepare();
        } catch (const EPxoFirebirdError&) {
            refused << word;
            continue;
        }
        // Where a statement reads a column: the column's own value, or the word read as something else.
        statement->SetSQL("select " + word + " from KEYWORDS");
        try {
            statement->ExecQuery();
            if (statement->Fields(0).AsInteger() != i) refused << word;
            statement->Close();
        } catch (const EPxoFirebirdError&) {
            refused << word;
        }
    }
    FTransaction->Rollback();

    const QSet<QString>& program = ReservedWords();
    EXPECT_EQ(Sorted(program - refused), "") << "the program quotes these, which the server reads as names";
    EXPECT_EQ(Sorted(refused - program), "") << "the server does not read these unquoted as names";
    EXPECT_TRUE(refused.contains("LOCALTIME") && refused.contains("LOCALTIMESTAMP")) << Sorted(refused).toStdString();
}
