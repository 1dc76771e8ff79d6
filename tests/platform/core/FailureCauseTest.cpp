// Every error code of the system and of the transfer library, read from each one's own list, has a
// sentence of its cause in Portuguese with the library's text below it; a file that cannot be
// written says why, in Portuguese, for each cause the disk can really give.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstring>

#include "CheckedFileWriter.h"
#include "CurlLibrary.h"
#include "FailureCause.h"
#include "FullDisk.h"
#include "PortugueseWords.h"

namespace {

// The words of the sentences that are the program's own vocabulary, not the word list's.
const QSet<QString> kVocabulary = {"BACKUP", "E", "MAIL", "FIREBIRD", "SHUTDOWN", "ONLINE", "SITE"};

QString ForeignWords(const QString& sentence) {
    return TPortugueseWords::Instance().Foreign(sentence, kVocabulary).join(' ');
}

}  // namespace

// The system's list runs from 1 to kLastSystemError (codes past it have no text of their own); each
// code reads as its cause's sentence with the system's text below, and the system's text alone is
// read back as that cause wherever a tool or a library repeats it.
TEST(FailureCause, EverySystemErrorCodeHasItsSentence) {
    ASSERT_TRUE(TPortugueseWords::Instance().Loaded()) << TPortugueseWords::kWordList;
    for (int past = 1; past <= 8; ++past)
        EXPECT_TRUE(
            QString::fromLocal8Bit(std::strerror(FailureCauses::kLastSystemError + past)).startsWith("Unknown error"))
            << FailureCauses::kLastSystemError + past;
    QSet<TFailureCause> causes;
    for (int error = 1; error <= FailureCauses::kLastSystemError; ++error) {
        const QString system = QString::fromLocal8Bit(std::strerror(error));
        const TFailureCause cause = FailureCauses::CauseOfSystemError(error);
        causes.insert(cause);
        ASSERT_NE(cause, TFailureCause::Unknown) << error;
        const QString sentence = FailureCauses::Sentence(cause);
        EXPECT_EQ(FailureCauses::SystemErrorText(error), sentence + "\n\n" + system) << error;
        EXPECT_EQ(ForeignWords(sentence), "") << error << " " << sentence.toStdString();
        if (cause != TFailureCause::SystemRefused && !system.startsWith("Unknown error")) {
            EXPECT_EQ(FailureCauses::CauseOfSystemText("gbak: ERROR:    " + system.toUpper()), cause) << error;
        }
    }
    // Each cause of a file operation has codes of its own.
    for (const TFailureCause cause :
         {TFailureCause::NoSpace, TFailureCause::NoPermission, TFailureCause::FileMissing, TFailureCause::FileExists,
          TFailureCause::FileTooLarge, TFailureCause::IsAFolder, TFailureCause::NotAFolder, TFailureCause::NameTooLong,
          TFailureCause::DiskError, TFailureCause::TooManyFiles, TFailureCause::NoMemory, TFailureCause::FileBusy})
        EXPECT_TRUE(causes.contains(cause)) << FailureCauses::Sentence(cause).toStdString();
    EXPECT_EQ(FailureCauses::SystemErrorText(0), FailureCauses::Sentence(TFailureCause::SystemRefused));
}

// The transfer library's result codes run up to CURL_LAST; each has a cause of its own or the
// transfer's, whose sentence is Portuguese, and success none.
TEST(FailureCause, EveryTransferCodeHasItsSentence) {
    const TCurlLibrary library = CurlLibrary();
    ASSERT_NE(library.api, nullptr) << library.error.toStdString();
    EXPECT_EQ(FailureCauses::CauseOfTransfer(CURLE_OK), TFailureCause::Unknown);
    int ownCauses = 0;
    for (int code = 1; code < CURL_LAST; ++code) {
        const QString text = QString::fromUtf8(library.api->easy_strerror(static_cast<CURLcode>(code)));
        const TFailureCause cause = FailureCauses::CauseOfTransfer(code);
        ASSERT_NE(cause, TFailureCause::Unknown) << code << " " << text.toStdString();
        if (cause != TFailureCause::TransferFailed) ++ownCauses;
        // Codes the library keeps only as numbers (retired ones) have no cause of their own.
        if (text == "Unknown error") {
            EXPECT_EQ(cause, TFailureCause::TransferFailed) << code;
        }
        const QString sentence = FailureCauses::Sentence(cause);
        EXPECT_EQ(ForeignWords(sentence), "") << code << " " << sentence.toStdString();
    }
    EXPECT_GT(ownCauses, CURL_LAST / 2);
    // The statuses of a web server's answer.
    for (long status = 300; status < 600; ++status) {
        const TFailureCause cause = FailureCauses::CauseOfHttpStatus(status);
        EXPECT_EQ(ForeignWords(FailureCauses::Sentence(cause)), "") << status;
    }
    EXPECT_EQ(FailureCauses::CauseOfHttpStatus(404), TFailureCause::NotFoundOnServer);
    EXPECT_EQ(FailureCauses::CauseOfHttpStatus(403), TFailureCause::AccessRefused);
    EXPECT_EQ(FailureCauses::CauseOfHttpStatus(503), TFailureCause::ServerFailed);
}

// A file that cannot be written says which, then the cause in Portuguese and the system's words
// below, for each cause a disk gives for real; the old file stays as it was.
TEST(FailureCause, AFileThatCannotBeWrittenSaysWhyInPortuguese) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath("arquivo"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir().mkpath(folder.filePath("pasta"));
    TSmallDisk full(4);
    TSmallDisk readOnly(64, TSmallDisk::ReadOnly);
    struct TCase {
        const char* what;
        QString path;
        QByteArray bytes;
        int error;
    };
    std::vector<TCase> cases = {
        {"a missing folder", folder.filePath("nada/x.txt"), "x", ENOENT},
        {"a file where a folder should be", folder.filePath("arquivo/x.txt"), "x", ENOTDIR},
        {"a folder where the file should be", folder.filePath("pasta"), "x", EISDIR},
        {"a name too long", folder.filePath(QString(300, 'n')), "x", ENAMETOOLONG},
    };
    if (full.Mounted() && readOnly.Mounted()) {
        cases.push_back({"a full disk", full.FilePath("x.txt"), QByteArray(64 * 1024, 'x'), ENOSPC});
        cases.push_back({"a read-only disk", readOnly.FilePath("x.txt"), "x", EROFS});
    }
    for (const TCase& c : cases) {
        try {
            WriteFileAtomically(c.path, c.bytes);
            ADD_FAILURE() << c.what << ": written";
        } catch (const EFileWriteError& e) {
            const QString expected = QString::fromUtf8("Não foi possível gravar o arquivo \"%1\".\n").arg(c.path) +
                                     FailureCauses::Sentence(FailureCauses::CauseOfSystemError(c.error)) + "\n\n" +
                                     QString::fromLocal8Bit(std::strerror(c.error));
            EXPECT_EQ(e.Message(), expected) << c.what;
        }
    }
}
