// The system's words for a failed file operation reach a message only below the Portuguese sentence
// of their cause: every place of the program's sources that takes them (a device's errorString(), the
// C library's strerror) goes through FailureCauses, but for the few listed here.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "ProgramSources.h"

namespace {

// Places that take the words otherwise, and why.
const std::map<QString, const char*> kOtherwise = {
    {"platform/core/FailureCause.cpp", "where the sentences are put above the system's words"},
    {"platform/core/HttpDownload.cpp", "the sink's device: the checked writer's words are the program's already"},
    {"dblib/script/PxoSQLParser.cpp", "the script reader's English text, whose cause FailureCauses reads from it"},
};

}  // namespace

TEST(FailureTexts, TheSystemsWordsComeBelowTheirCause) {
    const QRegularExpression taken(R"(\b(\w+)\s*(\.|->)\s*errorString\(\)|\bstrerror\s*\()");
    const QRegularExpression xml(R"(^(xml|reader|stream)\w*$)", QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    int files = 0;
    for (const char* folder : {"platform", "dblib", "components", "foundation", "main", "editors", "app"}) {
        QDirIterator it(srctree::kRoot + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(srctree::kRoot.size() + 1);
            ++files;
            if (kOtherwise.count(relative)) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = taken.globalMatch(text); match.hasNext();) {
                const auto use = match.next();
                if (xml.match(use.captured(1)).hasMatch()) continue;  // an XML reader's words on the text
                // The call it is an argument of, maybe on the line before.
                const qsizetype from = std::max<qsizetype>(0, use.capturedStart() - 80);
                if (text.mid(from, use.capturedStart() - from).contains("SystemTextDescribed(")) continue;
                const int line = text.left(use.capturedStart()).count('\n') + 1;
                found << QString("%1:%2: %3")
                             .arg(relative)
                             .arg(line)
                             .arg(text.section('\n', line - 1, line - 1).trimmed());
            }
        }
    }
    EXPECT_GT(files, 500);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// An exception's own text reaches the user through ErrorText, which lets the data module say a
// server's or the library's error in the program's words, but for the places listed here.
TEST(FailureTexts, AnExceptionsTextReachesABoxThroughErrorText) {
    const std::map<QString, const char*> kOwnText = {
        {"platform/gui/ErrorText.cpp", "the one road itself"},
        {"components/bsEdit.cpp", "a conversion error, whose text is the program's own Portuguese"},
        {"main/maintenance/ServerOperationForm.cpp", "a run's failure, said below the sentence of its cause"},
        {"main/maintenance/BackupRestoreForm.cpp", "a run's failure, said below the sentence of its cause"},
        {"main/docs/uCentralDocumentos2.cpp", "the e-mail accounts file's errors, the program's own Portuguese"},
    };
    const QRegularExpression taken(R"(\b\w+\s*(\.|->)\s*what\(\))");
    QStringList found;
    for (const char* folder : {"platform", "dblib", "components", "foundation", "main", "editors", "app"}) {
        QDirIterator it(srctree::kRoot + "/" + folder, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(srctree::kRoot.size() + 1);
            if (kOwnText.count(relative)) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = taken.globalMatch(text); match.hasNext();) {
                const int line = text.left(match.next().capturedStart()).count('\n') + 1;
                found << QString("%1:%2: %3")
                             .arg(relative)
                             .arg(line)
                             .arg(text.section('\n', line - 1, line - 1).trimmed());
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
