#include "CheckedFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "FailureCause.h"

namespace {

// Where the bytes go: through a link to the file it names, so the link stays a link.
QString ResolvedTarget(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.isSymLink() && info.exists()) return info.canonicalFilePath();
    return fileName;
}

// The rename is on the disk only once the folder is synced; the data already is, so a failure here
// loses nothing the caller could still save.
void SyncFolder(const QString& folder) {
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    ::fsync(handle);
    ::close(handle);
}

// A file the user may not write is never replaced, though the folder would allow the rename: neither
// when the system says so, nor when the file has no write permission for anyone, the mark of a file
// made read-only on purpose, which the administrator's rights alone do not lift.
bool MayReplace(const QByteArray& target, const struct stat& old) {
    if (!S_ISREG(old.st_mode)) return true;
    return (old.st_mode & 0222) != 0 && ::access(target.constData(), W_OK) == 0;
}

}  // namespace

EFileWriteError::EFileWriteError(const QString& fileName, const QString& reason)
    : std::runtime_error(
          QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, reason).toStdString()),
      FReason(reason) {}

EFileWriteError::EFileWriteError(const QString& fileName, int systemError)
    : std::runtime_error(QString::fromUtf8("Não foi possível gravar o arquivo \"%1\".\n%2")
                             .arg(fileName, FailureCauses::SystemErrorText(systemError))
                             .toStdString()),
      FReason(FailureCauses::SystemErrorText(systemError)) {}

TCheckedFileWriter::TCheckedFileWriter(QString fileName, mode_t mode) : FFileName(ResolvedTarget(fileName)) {
    const QByteArray target = QFile::encodeName(FFileName);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && !MayReplace(target, old))
        throw EFileWriteError(FFileName, QString::fromUtf8("o arquivo é somente leitura"));
    const bool privateMode = (mode & 077) == 0;
    for (int attempt = 0; FHandle < 0; ++attempt) {
        FTempName = FFileName + QString::asprintf(".%08x", QRandomGenerator::global()->generate());
        FHandle = ::open(QFile::encodeName(FTempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FHandle < 0 && (errno != EEXIST || attempt == 16)) throw EFileWriteError(FFileName, errno);
    }
    // open() took the umask off; a private file must be exactly its mode, a replaced one keeps its own.
    if (privateMode || replacing) {
        if (::fchmod(FHandle, privateMode ? mode : (old.st_mode & 07777)) != 0) {
            const int error = errno;
            Discard();
            throw EFileWriteError(FFileName, error);
        }
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TCheckedFileWriter::~TCheckedFileWriter() {
    Discard();
}

void TCheckedFileWriter::Discard() {
    if (FHandle >= 0) {
        ::close(FHandle);
        FHandle = -1;
        ::unlink(QFile::encodeName(FTempName).constData());
    }
}

void TCheckedFileWriter::Fail(int systemError) {
    if (FFailure == 0) FFailure = systemError;
    setErrorString(FailureCauses::SystemErrorText(FFailure));
}

qint64 TCheckedFileWriter::writeData(const char* data, qint64 size) {
    if (FFailure != 0 || FHandle < 0) {
        Fail(EBADF);
        return -1;
    }
    for (qint64 done = 0; done < size;) {
        const ssize_t written = ::write(FHandle, data + done, static_cast<size_t>(size - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            Fail(written < 0 ? errno : ENOSPC);
            return -1;
        }
        done += written;
    }
    return size;
}

void TCheckedFileWriter::Write(QByteArrayView bytes) {
    if (write(bytes.data(), bytes.size()) != bytes.size())
        throw EFileWriteError(FFileName, FFailure ? FFailure : EBADF);
}

void TCheckedFileWriter::Commit(const TReadBack& readBack) {
    if (FFailure == 0 && FHandle < 0) Fail(EBADF);  // committed before
    if (FFailure == 0 && ::fsync(FHandle) != 0) Fail(errno);
    if (FFailure == 0) {
        const int closed = ::close(FHandle);
        FHandle = -1;
        if (closed != 0) Fail(errno);
    }
    if (FFailure == 0 && readBack) {
        // QFile keeps no error code of the system's: its open leaves errno as the system set it.
        QFile written(FTempName);
        errno = 0;
        if (!written.open(QIODevice::ReadOnly)) Fail(errno != 0 ? errno : EIO);
        const QByteArray bytes = FFailure == 0 ? written.readAll() : QByteArray();
        if (FFailure == 0 && written.error() != QFileDevice::NoError) Fail(EIO);
        if (FFailure == 0) {
            try {
                readBack(bytes);
            } catch (...) {
                QIODevice::close();
                ::unlink(QFile::encodeName(FTempName).constData());
                throw;
            }
        }
    }
    if (FFailure == 0 &&
        ::rename(QFile::encodeName(FTempName).constData(), QFile::encodeName(FFileName).constData()) != 0)
        Fail(errno);
    QIODevice::close();
    if (FFailure != 0) {
        if (FHandle < 0) ::unlink(QFile::encodeName(FTempName).constData());
        Discard();
        throw EFileWriteError(FFileName, FFailure);
    }
    SyncFolder(QFileInfo(FFileName).absolutePath());
}

void WriteFileAtomically(const QString& fileName, QByteArrayView bytes, mode_t mode, const TReadBack& readBack) {
    TCheckedFileWriter file(fileName, mode);
    file.Write(bytes);
    file.Commit(readBack);
}

void ReplaceFileWith(const QString& finishedFile, const QString& fileName, mode_t mode) {
    QFile source(finishedFile);
    if (!source.open(QIODevice::ReadOnly))
        throw EFileWriteError(fileName, FailureCauses::SystemTextDescribed(source.errorString()));
    TCheckedFileWriter target(fileName, mode);
    while (!source.atEnd()) {
        const QByteArray piece = source.read(1 << 20);
        if (piece.isEmpty()) throw EFileWriteError(fileName, FailureCauses::SystemTextDescribed(source.errorString()));
        target.Write(piece);
    }
    target.Commit();
}

void MakePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) throw EFileWriteError(path, errno);
    if (::chmod(QFile::encodeName(path).constData(), 0700) != 0) throw EFileWriteError(path, errno);
}
