// platform/core/CheckedFileWriter.h — every file the program saves: written under a temporary name
// beside the target, each write, the final flush and the sync checked, then renamed over the old file.
#pragma once
#include <sys/types.h>

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <functional>
#include <stdexcept>

// A file could not be written; the old file, when there was one, is as it was. what() names the file.
class EFileWriteError : public std::runtime_error {
public:
    EFileWriteError(const QString& fileName, const QString& reason);
    // For the system's error code: the sentence of its cause, the system's own text below it.
    EFileWriteError(const QString& fileName, int systemError);
    QString Message() const { return QString::fromUtf8(what()); }
    // Why, without the file's name: for callers that name the file in words of their own.
    const QString& Reason() const { return FReason; }

private:
    QString FReason;
};

// A new file gets this mode less the umask; a file replaced keeps its own permissions.
constexpr mode_t kSharedFileMode = 0666;
// Statements and credentials: the file is the owner's alone, also when the old one was not.
constexpr mode_t kPrivateFileMode = 0600;

// Reads back the bytes of the written file, as the file's reader will read them, and raises (the
// reader's own error, in the program's words) when they would not give what was written: the file
// is then not put in place.
using TReadBack = std::function<void(const QByteArray& written)>;

// Written in as many pieces as the caller likes (memory stays flat for a streamed export), unbuffered,
// so a failed write (a full disk) is seen at once: the write fails, later writes fail, and Commit
// raises instead of replacing the target. Nothing touches the target before Commit.
class TCheckedFileWriter final : public QIODevice {
public:
    // Creates the temporary file in the target's folder; EFileWriteError when it cannot, or when the
    // target is a file the user may not write (or one without any write permission). A mode
    // without group or other bits is applied whatever the old file's permissions were.
    explicit TCheckedFileWriter(QString fileName, mode_t mode = kSharedFileMode);
    ~TCheckedFileWriter() override;  // without a Commit, the temporary file goes and the target stays

    const QString& FileName() const { return FFileName; }
    // All of bytes, or EFileWriteError.
    void Write(QByteArrayView bytes);
    // Flushes, syncs, reads the file back with readBack when given, and renames over the target;
    // EFileWriteError when that or any write failed, or what readBack raised.
    void Commit(const TReadBack& readBack = {});

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // -1 on a failure, which every later write and Commit report again.
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Fail(int systemError);
    void Discard();

    QString FFileName;  // the target, links resolved
    QString FTempName;
    int FHandle = -1;
    int FFailure = 0;  // the system's error code of the first failure
};

// The whole content of fileName, or EFileWriteError (or what readBack raised) with the old file left
// as it was.
void WriteFileAtomically(const QString& fileName, QByteArrayView bytes, mode_t mode = kSharedFileMode,
                         const TReadBack& readBack = {});

// Replaces fileName with the finished file another writer made elsewhere (a library that writes only
// to a path of its own), copied through the checked writer; the finished file is left for its owner.
void ReplaceFileWith(const QString& finishedFile, const QString& fileName, mode_t mode = kSharedFileMode);

// Makes the folder (and its parents) when missing and leaves it to its owner alone (0700);
// EFileWriteError when it cannot.
void MakePrivateFolder(const QString& path);
