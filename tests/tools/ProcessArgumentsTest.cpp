// Every process the program starts, read from its sources: a Firebird tool gets its argument list
// from the one set of builders (FirebirdToolCommands), where a path can never be read as a switch;
// a new place that starts a process must be looked at and named here.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include "ProgramSources.h"

namespace {

// The source without its comments, so a sentence naming QProcess is no use of it.
QString SourceCode(const QString& path) {
    static const QRegularExpression comments(R"(//[^\n]*|/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption);
    return srctree::Read(path).remove(comments);
}

}  // namespace

TEST(ProcessArguments, EveryProcessStartedIsKnownAndToolsTakeTheBuildersLists) {
    // Each file that uses a process, and what it may pass as arguments.
    const QMap<QString, QString> known = {
        {"foundation/tools/ztFirebird.cpp", "gbak, gstat, gfix, isql: a builder's list"},
        {"foundation/datamodule/udmPxo.cpp", "gstat -h: a builder's list; a command the caller gives"},
        {"foundation/datamodule/uProcessMessage.cpp", "none: it waits for a process started elsewhere"},
        {"foundation/datamodule/uProcessMessage.h", "none"},
        {"components/bsFileVersion.cpp", "a tool's -z, no path"},
        {"foundation/uGlobal.cpp", "the update's installer, no arguments"},
    };
    static const QRegularExpression process(R"(\bQProcess\b)");
    QMap<QString, QString> found;
    for (const QString& folder : srctree::kProgramFolders) {
        QDirIterator it(srctree::kRoot + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(srctree::kRoot.size() + 1);
            if (SourceCode(path).contains(process)) found.insert(relative, known.value(relative, "(not looked at)"));
        }
    }
    EXPECT_EQ(found.keys(), known.keys());
    for (auto file = found.cbegin(); file != found.cend(); ++file)
        EXPECT_NE(file.value(), "(not looked at)") << file.key().toStdString();

    // Where a Firebird tool runs, its arguments are a builder's list, never one written there.
    const QRegularExpression toolRun(R"((setArguments|RunProcess)\s*\(([^;]*)\))");
    for (const QString file : {"foundation/tools/ztFirebird.cpp", "foundation/datamodule/udmPxo.cpp"}) {
        const QString code = SourceCode(srctree::kRoot + "/" + file);
        int runs = 0;
        for (auto match = toolRun.globalMatch(code); match.hasNext();) {
            const QString call = match.next().captured(0);
            // The definition and the runner of a command the caller gives are no tool run.
            if (call.contains("const QString& program") || call.contains("RunProcess(program, arguments,")) continue;
            ++runs;
            EXPECT_TRUE(call.contains(".Arguments")) << file.toStdString() << ": " << call.toStdString();
        }
        EXPECT_GE(runs, 1) << file.toStdString();
    }
}
