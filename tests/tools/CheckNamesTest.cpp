// The names check on crafted source trees: each way around the one mechanism of names is caught,
// what goes through it passes, and the reviewed list holds places only with a reason and only while
// they are there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace checknames {

// The exitCode of -1 stays when the tree cannot be written or the run times out. The out field
// holds the merged output.
struct Outcome {
    int exitCode = -1;
    QString out;
};

// Runs the check on a tree of the given files (path, text) with the reviewed list.
Outcome CheckTree(const QList<std::pair<QString, QString>>& files, const QString& reviewed = {}) {
    // The tree is removed when the function returns, after the check has finished.
    QTemporaryDir tree;
    if (!tree.isValid()) return {};
    // The paths are relative to the tree, so messages read "editors/x/A.cpp:2: ...".
    for (const auto& [path, text] : files) {
        QDir(tree.path()).mkpath(QFileInfo(path).path());
        QFile file(tree.filePath(path));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text.toUtf8());
    }
    // The list file is written even when it is empty, so every run gets a list. Its lines are
    // "file | part of line | reason", as the cases show.
    QFile list(tree.filePath("reviewed.txt"));
    if (!list.open(QIODevice::WriteOnly)) return {};
    list.write(reviewed.toUtf8());
    // Closing flushes the list before the script reads it.
    list.close();
    QProcess check;
    // Merged channels, so a case finds its message whichever stream the script writes it to.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(QUARVEL_SOURCE_DIR) + "/tools/check-names.sh", {tree.path(), list.fileName()});
    if (!check.waitForFinished(60000)) return {};
    return {check.exitCode(), QString::fromUtf8(check.readAll())};
}

}  // namespace checknames

TEST(CheckNames, CatchesEveryWayAroundTheMechanism) {
    // The expected text follows "check-names: editors/x/": the file and line, the kind, and the
    // start of the offending line.
    const struct {
        const char* name;
        QString source;
        const char* caught;  // the kind and the line's start; nullptr when the source passes
    } cases[] = {
        {"names compared without letter case",
         "bool Same(const QString& a, const QString& b) {\n"
         "    return a.compare(b, Qt::CaseInsensitive) == 0;\n}\n",
         "A.cpp:2: nocase: return a.compare"},
        {"a name upper-cased", "QString Key(const QString& table) {\n    return table.toUpper();\n}\n",
         "A.cpp:2: fold: return table.toUpper()"},
        {"a name upper-cased by the platform's function",
         "QString Key(const QString& t) { return AnsiUpperCase(t); }\n", "A.cpp:1: fold:"},
        {"a catalog name column compared in upper case",
         "QString Sql(const QString& t) {\n    return \" select 1 from rdb$relations\"\n"
         "           \" where upper(rdb$relation_name) = \" + NameLiteral(t);\n}\n",
         "A.cpp:3: sqlcase:"},
        {"quotes put around a name by hand",
         "QString Drop(const QString& t) { return \"drop table \\\"\" + t + \"\\\"\"; }\n", "A.cpp:1: quote:"},
        {"a name after FROM without the writer",
         "QString Sql(const QString& t) {\n  return \"select * from \" + t;\n}\n", "A.cpp:2: splice:"},
        {"a name put into GEN_ID by .arg()",
         "QString Sql(const QString& g, int n) {\n  return QString(\"select gen_id(%1, %2) from rdb$database\")\n"
         "      .arg(QString::number(n)).arg(g);\n}\n",
         nullptr},  // %1 takes the number: the generator went to %2, no name's place
        {"a name put into GEN_ID's first place by .arg()",
         "QString Sql(const QString& g, int n) {\n  return QString(\"select gen_id(%1, %2) from rdb$database\")\n"
         "      .arg(g).arg(n);\n}\n",
         "A.cpp:2: splice:"},
        {"names through the writers, a file's own writer and a name already written",
         "QString Q(const QString& n) { return QuoteIdentifierIfNeeded(3, n); }\n"
         "QString A(const QString& t) { return \"select * from \" + QuoteIdentifierIfNeeded(3, t); }\n"
         "QString B(const QString& t) { return \"drop table \" + Q(t); }\n"
         "QString C(const QString& t) {\n  const QString T = QuoteIdentifierIfNeeded(3, t);\n"
         "  return \"delete from \" + T + \" where 1 = 1\";\n}\n"
         "QString D(const QString& t) { return QString(\"drop view %1\").arg(QuoteIdentifierIfNeeded(3, t)); }\n"
         "QString E(const QString& t) { return \"select 1 from rdb$relations where rdb$relation_name = \" + "
         "NameLiteral(t); }\n",
         nullptr},
        {"words in comments and literals",
         "// name.toUpper() and a.compare(b, Qt::CaseInsensitive)\n"
         "const char* kHint = \"name.toUpper(), Qt::CaseInsensitive\";\n",
         nullptr},
    };
    // Every source goes to the same path in the editors folder, with an empty reviewed list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const checknames::Outcome outcome = checknames::CheckTree({{"editors/x/A.cpp", c.source}});
        if (c.caught) {
            EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString();
            EXPECT_TRUE(outcome.out.contains(QString("check-names: editors/x/") + c.caught))
                << outcome.out.toStdString();
        } else {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
        }
    }
    // The mechanism itself upper-cases and quotes names.
    const checknames::Outcome mechanism = checknames::CheckTree(
        {{"dblib/client/PxoUtils.cpp", "QString U(const QString& n) { return '\"' + n.toUpper() + '\"'; }\n"}});
    EXPECT_EQ(mechanism.exitCode, 0) << mechanism.out.toStdString();
}

TEST(CheckNames, TheReviewedListHoldsPlacesWithTheirReasonsWhileTheyAreThere) {
    // Four places outside the mechanism: a case-insensitive compare and a toLower in Sheet.cpp,
    // and two toUpper calls in Words.cpp. The passing case reports that count.
    const QList<std::pair<QString, QString>> files = {
        {"components/Sheet.cpp",
         "bool S(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }\n"
         "QString T(const QString& a) { return a.toLower(); }\n"},
        {"main/x/Words.cpp",
         "bool K(const QString& w) { return w.toUpper() == \"SET\"; }\n"
         "bool L(const QString& w) { return w.toUpper() == \"TERM\"; }\n"},
    };
    const struct {
        const char* name;
        QString reviewed;
        const char* says;  // nullptr when the check passes
    } cases[] = {
        {"every place reviewed: a whole file, a part, a pattern",
         "# the list\ncomponents/Sheet.cpp | * | sheet names\nmain/x/Words.cpp | /SET|TERM/ | keywords\n", nullptr},
        {"a place left out", "components/Sheet.cpp | * | sheet names\nmain/x/Words.cpp | \"SET\" | a keyword\n",
         "main/x/Words.cpp:2: fold:"},
        {"an entry without its reason", "components/Sheet.cpp | * |\nmain/x/Words.cpp | toUpper | keywords\n",
         "entry without a file, a part of the line and a reason"},
        {"an entry that matches no place",
         "components/Sheet.cpp | * | sheet names\nmain/x/Words.cpp | toUpper | keywords\nmain/x/Gone.cpp | * | gone\n",
         "reviewed entry matches no place: main/x/Gone.cpp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const checknames::Outcome outcome = checknames::CheckTree(files, c.reviewed);
        if (c.says) {
            EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString();
            EXPECT_TRUE(outcome.out.contains(c.says)) << outcome.out.toStdString();
        } else {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
            // A passing run still reports how many places the list let through, here the four
            // places of the two files.
            EXPECT_TRUE(outcome.out.contains("4 places outside the one mechanism")) << outcome.out.toStdString();
        }
    }
}
