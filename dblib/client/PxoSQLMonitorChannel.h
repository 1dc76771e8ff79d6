// dblib/client/PxoSQLMonitorChannel.h — the trace channel between the processes of one user: 2048 bytes of
// shared memory, a lock and four events, as POSIX shared memory and named semaphores.
#pragma once
#include <semaphore.h>

#include <QString>
#include <atomic>
#include <optional>

// One chunk of a traced line as it crosses the channel.
struct TTraceChunk {
    QString Text;
    int DataType = 0;      // the trace flag that selected the line
    double TimeStamp = 0;  // days since 30 December 1899, local time
};

// The memory's layout binds every writer and reader: the chunk's UTF-16 characters from offset
// 0, then at 2020 the chunk size in characters, 2024 the time stamp (a double), 2032 the data
// type, 2036 the readers reading now and 2040 the monitors attached, integers 32-bit.
//
// The objects are owner-only and live while some process holds the channel: the first to open
// them sets them up afresh, so what a crashed process left behind is never reused, and the last
// to close removes them.
class TPxoSQLMonitorChannel {
public:
    static constexpr int kChunkChars = 1000;

    // Opens Prefix + "SharedMem4_1", "Mutex4_1", "WriteEvent4_1", "WriteFinishedEvent4_1",
    // "ReadEvent4_1" and "ReadFinishedEvent4_1", creating them when no process holds them.
    // Client error 58 with the system's error number when one cannot be opened or created, or
    // belongs to another user.
    explicit TPxoSQLMonitorChannel(const QString& Prefix);
    ~TPxoSQLMonitorChannel();
    TPxoSQLMonitorChannel(const TPxoSQLMonitorChannel&) = delete;
    TPxoSQLMonitorChannel& operator=(const TPxoSQLMonitorChannel&) = delete;

    int MonitorCount() const;
    void AddMonitor();
    void RemoveMonitor();

    // Hands the line to every attached reader in chunks of at most 1000 characters, the whole
    // line under the lock, which is released on every path. False, leaving the memory as it
    // is, when no monitor is attached; a reader that does not answer within 500 ms is taken
    // for gone. Every wait gives up once Abandon is set.
    bool WriteLine(const TTraceChunk& Line, const std::atomic<bool>& Abandon);
    // Waits for the next chunk a writer hands out; nothing once Abandon is set.
    std::optional<TTraceChunk> ReadChunk(const std::atomic<bool>& Abandon);

private:
    enum Semaphore { Mutex, WriteEvent, WriteFinishedEvent, ReadEvent, ReadFinishedEvent, SemaphoreCount };

    void Open();
    void Close() noexcept;
    bool EndWrite(const std::atomic<bool>& Abandon);
    std::atomic_ref<qint32> Counter(int Offset) const;
    char* At(int Offset) const { return static_cast<char*>(FMemory) + Offset; }

    QString FPrefix;
    int FFile = -1;
    bool FPresent = false;  // holds the presence lock: the objects are this user's
    void* FMemory = nullptr;
    sem_t* FSemaphores[SemaphoreCount] = {};
};
