/*
 * Tests TCheckedFileWriter and WriteFileAtomically, which replace a file only once its new content
 * is committed. Most tests run every entry of kShapes, so writing whole, in pieces and through the
 * plain QIODevice interface must behave alike. Failures come from a write limit standing in for a
 * full disk, a read-back check that refuses, files without write permission and a missing folder.
 * In each case the old bytes must survive, the EFileWriteError must name the file, and counting
 * the folder's entries proves no temporary file is left. Other tests check how permissions and
 * symbolic links come through a replacement.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "CheckedFileWriter.h"
#include "FullDisk.h"
#include "QtPrinters.h"
#include "TestFiles.h"

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file compares like an empty one.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps only the permission bits, dropping the file type; stat follows links, and a failed stat
// gives 0.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// One named way of writing a path, so a test can loop over all of them and report which one
// failed.
struct WriteShape {
    const char* name;
    std::function<void(const QString& path, const QByteArray& bytes)> write;
};

// The ways callers hand bytes over: whole, streamed in pieces, and as a plain device whose
// write results nobody looks at.
const WriteShape kShapes[] = {
    {"whole", [](const QString& path, const QByteArray& bytes) { WriteFileAtomically(path, bytes); }},
    {"pieces",
     [](const QString& path, const QByteArray& bytes) {
         TCheckedFileWriter file(path);
         // For 5000 bytes this makes five writes of 1000, at offsets 0 to 4000; mid also takes a
         // shorter last piece.
         for (qsizetype at = 0; at < bytes.size(); at += 1000) file.Write(bytes.mid(at, 1000));
         file.Commit();
     }},
    {"device",
     [](const QString& path, const QByteArray& bytes) {
         TCheckedFileWriter file(path);
         QIODevice& device = file;
         device.write(bytes);
         // Written twice, so the file ends as the bytes twice over; since these results are
         // dropped, a failure must still surface as EFileWriteError.
         device.write(bytes);
         file.Commit();
     }},
};

}  // namespace

TEST(CheckedFileWriter, WritesEveryShapeWhole) {
    QTemporaryDir dir;
    const QByteArray bytes(5000, 'x');
    for (const WriteShape& shape : kShapes) {
        const QString path = dir.filePath(shape.name);
        // Each file starts as "old", so the test sees a replacement rather than a first write.
        WriteFile(path, "old");
        shape.write(path, bytes);
        EXPECT_EQ(ReadBytes(path), shape.name == QLatin1String("device") ? bytes + bytes : bytes) << shape.name;
    }
    // One file per shape is expected; any temporary file left behind would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), std::size(kShapes));  // no temporary file left
}

// A full disk: the old file stays byte for byte and the error names it.
TEST(CheckedFileWriter, AFailedWriteKeepsTheOldFileAndNamesIt) {
    QTemporaryDir dir;
    const QByteArray old = "the old content, kept\r\n";
    for (const WriteShape& shape : kShapes) {
        const QString path = dir.filePath(shape.name);
        WriteFile(path, old);
        try {
            // A limit of 100 bytes against 5000 to write makes every shape fail partway through.
            const TWriteLimit limit(100);
            shape.write(path, QByteArray(5000, 'x'));
            ADD_FAILURE() << shape.name << ": no error";
        } catch (const EFileWriteError& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.what();
        }
        EXPECT_EQ(ReadBytes(path), old) << shape.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), std::size(kShapes));
}

// The written file is read back before it takes the old one's place: the check sees the bytes on
// the disk, and a check that refuses leaves the old file and no temporary one, its own error raised.
TEST(CheckedFileWriter, AFileReadBackThatIsRefusedNeverTakesThePlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lido.txt");
    WriteFile(path, "old");
    QByteArray seen;
    // The check receives the bytes read back from disk, here exactly "new".
    WriteFileAtomically(path, "new", kSharedFileMode, [&](const QByteArray& written) { seen = written; });
    EXPECT_EQ(seen, "new");
    EXPECT_EQ(ReadBytes(path), "new");
    // The check's own exception comes out with its own type, not as an EFileWriteError.
    EXPECT_THROW(WriteFileAtomically(path, "newer", kSharedFileMode,
                                     [](const QByteArray&) { throw std::invalid_argument("not as written"); }),
                 std::invalid_argument);
    EXPECT_EQ(ReadBytes(path), "new");
    // Only the target remains, so the refused temporary file was removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lido.txt"});
}

TEST(CheckedFileWriter, NothingHappensWithoutACommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.txt");
    WriteFile(path, "old");
    {
        // Destroyed without Commit, so the new bytes are thrown away and the old file stays.
        TCheckedFileWriter file(path);
        file.Write("new");
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.txt"});
}

TEST(CheckedFileWriter, AMissingFolderIsAnErrorNamingTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/file.txt");
    try {
        WriteFileAtomically(path, "x");
        ADD_FAILURE() << "no error";
    } catch (const EFileWriteError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
}

struct ModeCase {
    const char* name;
    // Requested is the mode asked of WriteFileAtomically; after is the mode the file must end
    // with.
    mode_t before;  // 0: no file yet
    mode_t requested;
    mode_t after;
};

TEST(CheckedFileWriter, PrivateFilesAreTheOwnersAloneOthersKeepTheirPermissions) {
    // The umask can only be read by setting it, so it is set here and put back on the next line.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // A new shared file gets 0666 minus the umask, 0644 under umask 022; a replaced shared file
    // keeps its 0640, and private files end 0600 whether new or tightened from 0644.
    const ModeCase cases[] = {
        {"new shared", 0, kSharedFileMode, 0666 & ~mask},
        {"replaced shared keeps its own", 0640, kSharedFileMode, 0640},
        {"new private", 0, kPrivateFileMode, 0600},
        {"replaced private is made private", 0644, kPrivateFileMode, 0600},
    };
    QTemporaryDir dir;
    for (const ModeCase& c : cases) {
        const QString path = dir.filePath(c.name);
        if (c.before) {
            WriteFile(path, "old");
            ::chmod(QFile::encodeName(path).constData(), c.before);
        }
        WriteFileAtomically(path, "new", c.requested);
        EXPECT_EQ(ModeOf(path), c.after) << c.name;
    }
}

// A file without write permission is reported as read-only and left as it was, by every way of
// writing, also through a link and also for an administrator, whose rights would allow the rename.
TEST(CheckedFileWriter, AReadOnlyFileIsReportedAndLeftAsItIs) {
    QTemporaryDir dir;
    for (const WriteShape& shape : kShapes)
        for (const mode_t mode : {0444, 0400, 0550}) {
            for (const bool throughLink : {false, true}) {
                const QString name = QString("%1-%2-%3").arg(shape.name).arg(mode, 0, 8).arg(throughLink);
                const QString path = dir.filePath(name + ".cfg");
                WriteFile(path, "old");
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
                // Through a link the write goes to the link's name, yet the error below must name
                // the target.
                const QString written = throughLink ? dir.filePath(name + ".link") : path;
                if (throughLink) {
                    ASSERT_TRUE(QFile::link(path, written));
                }
                try {
                    shape.write(written, "new");
                    ADD_FAILURE() << name.toStdString() << ": no error";
                } catch (const EFileWriteError& e) {
                    // The message must carry both the target's path and the read-only wording.
                    EXPECT_TRUE(e.Message().contains(path) && e.Message().contains("somente leitura")) << e.what();
                }
                EXPECT_EQ(ReadBytes(path), "old") << name.toStdString();
                EXPECT_EQ(ModeOf(path), mode) << name.toStdString();
                // The link must still be a link afterwards, not replaced by a regular file.
                EXPECT_EQ(QFileInfo(written).isSymLink(), throughLink) << name.toStdString();
            }
        }
    // Nothing of the attempts is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3 * 3 * 3) << dir.path().toStdString();
}

TEST(CheckedFileWriter, WritesThroughALinkAndKeepsIt) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    const QString link = dir.filePath("link.txt");
    WriteFile(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    // The target gets the new content while the link itself stays in place.
    WriteFileAtomically(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target), "new");
}

TEST(CheckedFileWriter, PrivateFoldersAreMadeOrTightened) {
    QTemporaryDir dir;
    const QString made = dir.filePath("a/b");
    const QString existing = dir.filePath("open");
    ASSERT_TRUE(QDir().mkpath(existing));
    ::chmod(QFile::encodeName(existing).constData(), 0755);
    for (const QString& folder : {made, existing}) {
        // The new nested folder and the existing 0755 one both have to end as 0700.
        MakePrivateFolder(folder);
        EXPECT_EQ(ModeOf(folder), 0700u) << folder.toStdString();
    }
}
