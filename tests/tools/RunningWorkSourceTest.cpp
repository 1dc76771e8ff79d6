// The windows start their long runs through one mechanism: every unit of main/ and editors/ that
// calls a blocking step of a run (a service's output read, a tool runner, a transfer, a send, the
// whole database's extraction) belongs to a window that registers its run's start with its running
// work (foundation/forms/RunningWork.h), itself or in a base it builds on.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "ProgramSources.h"

namespace {

// The sources of the windows' folders, by path.
QMap<QString, QString> WindowSources() {
    QMap<QString, QString> sources;
    for (const char* folder : {"main", "editors"})
        for (QDirIterator it(srctree::kRoot + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            sources.insert(path, srctree::Read(path));
        }
    return sources;
}

// The unit's source and those of the classes its classes derive from, within the windows' folders.
QStringList Family(const QString& source, const QMap<QString, QString>& sources) {
    static const QRegularExpression derives(QStringLiteral(R"(class\s+\w+\s*(?:final\s*)?:\s*public\s+(\w+))"));
    QStringList family{source};
    for (qsizetype i = 0; i < family.size(); ++i) {
        QString header = family[i];
        header.replace(QRegularExpression("\\.cpp$"), ".h");
        for (const auto& match : derives.globalMatch(sources.value(header))) {
            const QRegularExpression declared("class\\s+" + match.captured(1) + "\\b[^;]*\\{");
            for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
                if (!it.key().endsWith(".h") || !declared.match(it.value()).hasMatch()) continue;
                QString unit = it.key();
                unit.replace(QRegularExpression("\\.h$"), ".cpp");
                if (!family.contains(unit)) family << unit;
            }
        }
    }
    return family;
}

const QRegularExpression kBlockingCall(QStringLiteral(
    R"((?<![:\w])(SmtpSend|HttpGet|ReadService|GbakBackup|GbakRestore|RunGstat|RunGfix|RunIsqlScript|ScriptPieces)\s*\()"));

}  // namespace

TEST(RunningWorkSource, EveryWindowThatRunsABlockingStepRegistersItsStart) {
    const QMap<QString, QString> sources = WindowSources();
    QStringList callers;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (!it.key().endsWith(".cpp") || !kBlockingCall.match(it.value()).hasMatch()) continue;
        callers << it.key().mid(srctree::kRoot.size() + 1);
        bool registers = false;
        for (const QString& unit : Family(it.key(), sources)) registers |= sources.value(unit).contains("AddStart(");
        EXPECT_TRUE(registers) << it.key().toStdString() << " runs a blocking step with no start registered";
    }
    // The inventory the check walked: the server operations, the update, the mail, the extraction
    // and the user forms.
    EXPECT_GE(callers.size(), 9) << callers.join(", ").toStdString();
}
