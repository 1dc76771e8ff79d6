#include "PxoSQLMonitorChannel.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "Pxo.h"

namespace {

constexpr int kSize = 2048;
constexpr int kChunkSizeOffset = 2020;
constexpr int kTimeStampOffset = 2024;
constexpr int kDataTypeOffset = 2032;
constexpr int kReaderCountOffset = 2036;
constexpr int kMonitorCountOffset = 2040;

constexpr int kStepMs = 500;  // how long a writer waits for a reader it may take for gone

constexpr const char* kMemoryName = "SharedMem4_1";
// By semaphore: the lock starts free, write-finished signalled, the other events not.
constexpr const char* kSemaphoreNames[] = {"Mutex4_1", "WriteEvent4_1", "WriteFinishedEvent4_1", "ReadEvent4_1",
                                           "ReadFinishedEvent4_1"};
constexpr unsigned kInitialValues[] = {1, 0, 1, 0, 0};

// Bytes of the memory file locked to pace the processes that open and close the channel: one
// held while a process sets up or removes the objects, one held shared by every process that
// has the channel open.
constexpr off_t kSetupByte = 0;
constexpr off_t kPresenceByte = 1;

[[noreturn]] void RaiseSystemError(int error) {
    RaiseClientError(58, {error});
}

// A described name as POSIX wants it: one leading slash and no other.
QByteArray PosixName(const QString& prefix, const char* name) {
    QString text = prefix + QLatin1String(name);
    return "/" + text.replace('/', '_').toUtf8();
}

// Open-file-description locks: they belong to this open channel, not to the process, and go
// with it when a process dies.
bool LockByte(int file, short type, off_t byte, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (fcntl(file, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Waits for the semaphore at most ms milliseconds; true when it was taken.
bool TakeWithin(sem_t* semaphore, int ms) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    while (sem_clockwait(semaphore, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Manual-reset events over semaphores: an event is set while its count is above zero, and a
// waiter passes by taking one and putting it back, so every waiter passes while it is set.
bool WaitEvent(sem_t* event, int ms) {
    if (!TakeWithin(event, ms)) return false;
    sem_post(event);
    return true;
}

// Waits in steps until the event is set or Abandon is.
bool WaitEventUnlessAbandoned(sem_t* event, const std::atomic<bool>& abandon) {
    while (!WaitEvent(event, kStepMs))
        if (abandon) return false;
    return true;
}

void SetEvent(sem_t* event) {
    int value = 0;
    if (sem_getvalue(event, &value) == 0 && value <= 0) sem_post(event);
}

void ResetEvent(sem_t* event) {
    while (sem_trywait(event) == 0) {
    }
}

}  // namespace

TPxoSQLMonitorChannel::TPxoSQLMonitorChannel(const QString& Prefix) : FPrefix(Prefix) {
    try {
        Open();
    } catch (...) {
        Close();
        throw;
    }
}

TPxoSQLMonitorChannel::~TPxoSQLMonitorChannel() {
    Close();
}

void TPxoSQLMonitorChannel::Open() {
    const QByteArray memoryName = PosixName(FPrefix, kMemoryName);
    bool alone = false;
    for (;;) {
        FFile = shm_open(memoryName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (FFile < 0) RaiseSystemError(errno);
        struct stat own {};
        if (fstat(FFile, &own) != 0) RaiseSystemError(errno);
        // The channel carries statement texts and parameter values: never another user's.
        if (own.st_uid != geteuid() || (own.st_mode & (S_IRWXG | S_IRWXO))) RaiseSystemError(EACCES);
        if (!LockByte(FFile, F_WRLCK, kSetupByte, true)) RaiseSystemError(errno);
        // The last process out may have removed the name meanwhile: then open it anew.
        const int current = shm_open(memoryName.constData(), O_RDWR | O_CLOEXEC, 0);
        struct stat named {};
        const bool same =
            current >= 0 && fstat(current, &named) == 0 && named.st_ino == own.st_ino && named.st_dev == own.st_dev;
        if (current >= 0) ::close(current);
        if (same) break;
        ::close(FFile);
        FFile = -1;
    }
    alone = LockByte(FFile, F_WRLCK, kPresenceByte, false);
    if (!alone && errno != EAGAIN && errno != EACCES) RaiseSystemError(errno);
    FPresent = alone;
    if (alone && ftruncate(FFile, kSize) != 0) RaiseSystemError(errno);
    struct stat st {};
    if (fstat(FFile, &st) != 0) RaiseSystemError(errno);
    if (st.st_size < kSize) RaiseSystemError(EINVAL);
    FMemory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, FFile, 0);
    if (FMemory == MAP_FAILED) {
        FMemory = nullptr;
        RaiseSystemError(errno);
    }
    for (int i = 0; i < SemaphoreCount; ++i) {
        const QByteArray name = PosixName(FPrefix, kSemaphoreNames[i]);
        if (alone) {
            // Whatever a crashed process left is set up afresh.
            if (sem_unlink(name.constData()) != 0 && errno != ENOENT) RaiseSystemError(errno);
            FSemaphores[i] = sem_open(name.constData(), O_CREAT | O_EXCL, S_IRUSR | S_IWUSR, kInitialValues[i]);
        } else {
            FSemaphores[i] = sem_open(name.constData(), 0);
        }
        if (FSemaphores[i] == SEM_FAILED) {
            FSemaphores[i] = nullptr;
            RaiseSystemError(errno);
        }
    }
    if (alone) std::memset(FMemory, 0, kSize);
    if (!LockByte(FFile, F_RDLCK, kPresenceByte, false)) RaiseSystemError(errno);
    FPresent = true;
    LockByte(FFile, F_UNLCK, kSetupByte, false);
    if (Counter(kMonitorCountOffset).load() < 0) Counter(kMonitorCountOffset).store(0);
    if (Counter(kReaderCountOffset).load() < 0) Counter(kReaderCountOffset).store(0);
}

void TPxoSQLMonitorChannel::Close() noexcept {
    if (FFile < 0) return;
    if (FPresent) LockByte(FFile, F_WRLCK, kSetupByte, true);
    if (FMemory) munmap(FMemory, kSize);
    FMemory = nullptr;
    for (sem_t*& semaphore : FSemaphores) {
        if (semaphore) sem_close(semaphore);
        semaphore = nullptr;
    }
    // No other process holds the channel: its objects go, as named kernel objects do.
    if (FPresent && LockByte(FFile, F_WRLCK, kPresenceByte, false)) {
        shm_unlink(PosixName(FPrefix, kMemoryName).constData());
        for (const char* name : kSemaphoreNames) sem_unlink(PosixName(FPrefix, name).constData());
    }
    ::close(FFile);  // lets go of the locks
    FFile = -1;
    FPresent = false;
}

std::atomic_ref<qint32> TPxoSQLMonitorChannel::Counter(int Offset) const {
    return std::atomic_ref<qint32>(*reinterpret_cast<qint32*>(At(Offset)));
}

int TPxoSQLMonitorChannel::MonitorCount() const {
    return Counter(kMonitorCountOffset).load();
}

void TPxoSQLMonitorChannel::AddMonitor() {
    ++Counter(kMonitorCountOffset);
}

void TPxoSQLMonitorChannel::RemoveMonitor() {
    if (--Counter(kMonitorCountOffset) < 0) Counter(kMonitorCountOffset).store(0);
}

bool TPxoSQLMonitorChannel::WriteLine(const TTraceChunk& Line, const std::atomic<bool>& Abandon) {
    sem_t* mutex = FSemaphores[Mutex];
    while (!TakeWithin(mutex, kStepMs))
        if (Abandon) return false;
    struct Release {
        sem_t* mutex;
        ~Release() { sem_post(mutex); }
    } release{mutex};

    if (MonitorCount() == 0) return false;
    const qsizetype length = Line.Text.size();
    for (qsizetype pos = 0; pos < length || pos == 0; pos += kChunkChars) {
        const qsizetype size = std::min<qsizetype>(kChunkChars, length - pos);
        const qint32 dataType = Line.DataType;
        const auto chunkSize = static_cast<qint32>(size);
        std::memcpy(At(kDataTypeOffset), &dataType, sizeof dataType);
        std::memcpy(At(kTimeStampOffset), &Line.TimeStamp, sizeof Line.TimeStamp);
        std::memcpy(At(kChunkSizeOffset), &chunkSize, sizeof chunkSize);
        std::memcpy(At(0), Line.Text.constData() + pos, static_cast<size_t>(size) * sizeof(char16_t));
        if (!EndWrite(Abandon)) return false;
    }
    return true;
}

bool TPxoSQLMonitorChannel::EndWrite(const std::atomic<bool>& Abandon) {
    std::atomic_ref<qint32> monitors = Counter(kMonitorCountOffset);
    std::atomic_ref<qint32> readers = Counter(kReaderCountOffset);
    // Every reader is waiting for the write; one that is not after a while is taken for gone.
    while (!WaitEvent(FSemaphores[ReadEvent], kStepMs)) {
        if (Abandon) return false;
        if (monitors.load() > 0) --monitors;
        if (readers.load() == monitors.load() - 1 || monitors.load() == 0) SetEvent(FSemaphores[ReadEvent]);
    }
    ResetEvent(FSemaphores[WriteFinishedEvent]);
    ResetEvent(FSemaphores[ReadFinishedEvent]);
    SetEvent(FSemaphores[WriteEvent]);
    while (!WaitEvent(FSemaphores[ReadFinishedEvent], kStepMs)) {
        if (Abandon) break;
        if (readers.load() == 0 || --readers == 0) SetEvent(FSemaphores[ReadFinishedEvent]);
    }
    ResetEvent(FSemaphores[WriteEvent]);
    SetEvent(FSemaphores[WriteFinishedEvent]);
    return !Abandon;
}

std::optional<TTraceChunk> TPxoSQLMonitorChannel::ReadChunk(const std::atomic<bool>& Abandon) {
    if (!WaitEventUnlessAbandoned(FSemaphores[WriteFinishedEvent], Abandon)) return std::nullopt;
    std::atomic_ref<qint32> readers = Counter(kReaderCountOffset);
    if (++readers == MonitorCount()) SetEvent(FSemaphores[ReadEvent]);
    if (!WaitEventUnlessAbandoned(FSemaphores[WriteEvent], Abandon)) return std::nullopt;

    TTraceChunk chunk;
    qint32 size = 0;
    std::memcpy(&size, At(kChunkSizeOffset), sizeof size);
    size = std::clamp<qint32>(size, 0, kChunkChars);
    chunk.Text = QString(reinterpret_cast<const QChar*>(At(0)), size);
    std::memcpy(&chunk.DataType, At(kDataTypeOffset), sizeof chunk.DataType);
    std::memcpy(&chunk.TimeStamp, At(kTimeStampOffset), sizeof chunk.TimeStamp);
    if (--readers == 0) {
        ResetEvent(FSemaphores[ReadEvent]);
        SetEvent(FSemaphores[ReadFinishedEvent]);
    }
    return chunk;
}
