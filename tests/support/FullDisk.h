// tests/support/FullDisk.h — a full disk without filling one.
#pragma once
#include <sys/mount.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>

// While it lives, no file of this process grows past the given size: writes past it fail with
// EFBIG instead of killing the process.
class TWriteLimit {
public:
    explicit TWriteLimit(rlim_t bytes) {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        rlimit limit = FPrevious;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TWriteLimit() {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FSignal);
    }
    TWriteLimit(const TWriteLimit&) = delete;
    TWriteLimit& operator=(const TWriteLimit&) = delete;

private:
    rlimit FPrevious{};
    void (*FSignal)(int) = nullptr;
};

// A folder on a file system of its own, of the given size, for a failure that must come from the
// disk and not from the size of one file (another file of the process being as large), or mounted
// read-only, which no one may write, root (the server) included. Mounting needs root; Mounted()
// tells whether it worked.
class TSmallDisk {
public:
    enum TAccess { ReadWrite, ReadOnly };
    explicit TSmallDisk(int kilobytes, TAccess access = ReadWrite) {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        FMounted = FDir.isValid() && ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs",
                                             access == ReadOnly ? MS_RDONLY : 0, options.constData()) == 0;
    }
    ~TSmallDisk() {
        if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
