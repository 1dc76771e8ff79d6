/*
 * Decides whether a file may be replaced by rename, picks a free temporary name beside it and
 * performs the replacement. An exclusive non-blocking flock is the test of whether an engine holds
 * a database open. CanReplace and TemporaryBeside are used before a run and PutInPlace after it,
 * while InUse is the same lock test on its own.
 */
#include "ReplacedFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

// The file's lock as the engine takes it on every file it opens, held while this lives.
class TFileLock {
public:
    // A read-only descriptor is enough for flock. LOCK_NB makes a lock that is already held fail
    // at once instead of waiting. The lock is released when the descriptor is closed.
    explicit TFileLock(const QString& path)
        : FHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)),
          FLocked(FHandle >= 0 && ::flock(FHandle, LOCK_EX | LOCK_NB) == 0) {}
    ~TFileLock() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Opened() const { return FHandle >= 0; }
    bool Locked() const { return FLocked; }

private:
    int FHandle;
    bool FLocked;
};

// A folder with the sticky bit lets only a file's owner (or root) rename over it.
bool StickyForOthers(const QFileInfo& folder, const QFileInfo& file) {
    struct stat status {};
    // A folder that cannot be stat'ed counts as forbidding the rename, so CanReplace answers
    // false.
    if (::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &status) != 0) return true;
    const uid_t me = ::geteuid();
    // For example, a folder with mode 1777 and a file owned by another uid, with a non-root
    // process, gives true.
    return (status.st_mode & S_ISVTX) && me != 0 && file.ownerId() != me;
}

}  // namespace

namespace ReplacedFiles {

bool CanReplace(const QString& path, bool database) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) return false;
    if (!file.exists()) return true;
    // A rename would replace a link, not the file it leads to.
    if (file.isSymLink() || StickyForOthers(folder, file)) return false;
    // A database must also open for reading, because InUse and PutInPlace can only test its lock
    // through that descriptor.
    return !database || TFileLock(path).Opened();
}

QString TemporaryBeside(const QString& path) {
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    for (;;) {
        QString name = path + ".tmp-";
        for (int i = 0; i < 6; ++i) name += kLetters.at(QRandomGenerator::global()->bounded(kLetters.size()));
        // The name is built from six characters of 36 letters and digits, and a new one is drawn
        // until no file with that name exists.
        if (!QFileInfo::exists(name)) return name;
    }
}

bool InUse(const QString& path) {
    const TFileLock lock(path);
    // A file that cannot be opened counts as not in use.
    return lock.Opened() && !lock.Locked();
}

QString PutInPlace(const QString& temporary, const QString& target, bool database) {
    std::optional<TFileLock> lock;
    if (database && QFileInfo::exists(target)) {
        lock.emplace(target);
        // The lock stays held until the function returns, so it covers the rename. A missing
        // target is renamed without locking.
        if (!lock->Locked())
            return QString::fromUtf8("O banco %1 está aberto por outra conexão e não foi substituído.").arg(target);
    }
    // The temporary file sits in the target's folder, so the rename stays on one filesystem and
    // replaces the target in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return QString::fromUtf8("Não foi possível pôr o arquivo novo no lugar de %1: %2")
            .arg(target, qt_error_string(errno));
    return {};
}

}  // namespace ReplacedFiles
