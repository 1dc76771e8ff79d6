/*
 * Turns the database components' trace steps into timestamped lines and queues them for a writer
 * thread, which hands each one to the shared channel. A reader thread posts each chunk read from
 * the channel as a Qt event to every registered monitor. The hook's single mutex guards the
 * channel, both threads, the writer's queue and the monitor list, and each thread releases it
 * around blocking channel calls. A monitor's release is queued like a line, so it is destroyed
 * only after the lines queued before it. A process-wide hook is made on first use and shut down by
 * a static finalizer.
 */
#include "PxoSQLMonitor.h"

#include <pthread.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "PxoConst.h"
#include "PxoSQLMonitorChannel.h"

namespace {

// The window messages of the described monitors, kept as the event types that stand in for them.
constexpr auto kTraceMessage = static_cast<QEvent::Type>(1025);
constexpr auto kReleaseMessage = static_cast<QEvent::Type>(45089);

// How long the writer sleeps on an empty queue before it looks again for FStop or FStopping
// without a notify.
constexpr std::chrono::milliseconds kWriterIdle{50};
// How long a stopping reader may wait for the wake-up line before it gives up its wait.
constexpr std::chrono::seconds kReaderStopGrace{2};

// Each monitor gets its own event, built from a copy of the chunk.
class TTraceEvent : public QEvent {
public:
    explicit TTraceEvent(TTraceChunk chunk) : QEvent(kTraceMessage), Chunk(std::move(chunk)) {}
    TTraceChunk Chunk;
};

// The time a line was written, as the other process stamped it; a stamp outside the calendar
// (a garbled channel) shows as day zero rather than failing the event.
TDateTime StampOf(double days) {
    try {
        return DateTimeOfNumber(days);
    } catch (const EConvertError&) {
        return TDateTime();
    }
}

void NameThread(std::thread& thread, const char* name) {
    pthread_setname_np(thread.native_handle(), name);
}

}  // namespace

// --- the writer: hands queued lines to the channel, one at a time

class TPxoSQLMonitorHook::TWriterThread {
public:
    // One queue entry: either a line to write, or, with Release set and no Line, a monitor to
    // destroy once the entries ahead of it are handled.
    struct TItem {
        std::optional<TTraceChunk> Line;
        TPxoCustomSQLMonitor* Release = nullptr;  // a monitor to destroy instead of a line
    };

    // Every member is declared before FThread, so all of them are initialised before Run starts.
    explicit TWriterThread(TPxoSQLMonitorHook& hook) : FHook(hook), FThread([this] { Run(); }) {
        NameThread(FThread, "PxoSQLMonWriter");
    }
    ~TWriterThread() { Stop(); }

    // The notify ends an idle wait early; without it the item would wait for the writer's next
    // timed look.
    void Queue(TItem item) {  // under the hook's lock
        Items.push_back(std::move(item));
        Wake.notify_one();
    }
    // Hands out what is queued, then ends; not under the hook's lock.
    void Stop() {
        {
            // FStop is set under the lock so Run cannot miss it between its check and its wait.
            std::lock_guard lock(FHook.FLock);
            FStop = true;
        }
        Wake.notify_one();
        // FLock must not be held here, because Run needs it to finish the queue; a second Stop, as
        // from the destructor after StopWriter, finds nothing to join.
        if (FThread.joinable()) FThread.join();
    }

    std::deque<TItem> Items;  // under the hook's lock
    std::condition_variable Wake;

private:
    void Run() {
        std::unique_lock lock(FHook.FLock);
        for (;;) {
            if (FHook.FStopping) Items.clear();
            if (Items.empty()) {
                if (FStop || FHook.FStopping) return;
                Wake.wait_for(lock, kWriterIdle);
                continue;
            }
            // Copied out, because other threads push and erase entries while the lock is released
            // for the write.
            const TItem item = Items.front();
            if (item.Release) {
                // Posting hands the destruction to the monitor's own thread; here the entry is
                // only dropped.
                QCoreApplication::postEvent(item.Release, new QEvent(kReleaseMessage));
                Items.pop_front();
                continue;
            }
            if (!FHook.FChannel || FHook.FChannel->MonitorCount() == 0) {
                // Nobody reads: every queued line goes now, so the queue cannot grow meanwhile.
                std::erase_if(Items, [](const TItem& i) { return !i.Release; });
                continue;
            }
            TPxoSQLMonitorChannel& channel = *FHook.FChannel;  // lives as long as the hook
            // The write blocks while readers in every process take the line, so the lock is
            // released to let producers queue and monitors register meanwhile.
            lock.unlock();
            // FStopping lets Shutdown abandon a write that is waiting on a reader; the result is
            // ignored, so a failed line is dropped like a written one.
            channel.WriteLine(*item.Line, FHook.FStopping);
            lock.lock();
            if (!Items.empty()) Items.pop_front();  // still this line: only this thread drops lines
        }
    }

    TPxoSQLMonitorHook& FHook;
    bool FStop = false;  // under the hook's lock
    std::thread FThread;
};

// --- the reader: posts every line of the channel to the registered monitors

class TPxoSQLMonitorHook::TReaderThread {
public:
    // The reader counts once in the channel's monitor count, however many monitors this hook has,
    // and writers in every process wait for it.
    TReaderThread(TPxoSQLMonitorHook& hook, TPxoSQLMonitorChannel& channel) : FHook(hook), FChannel(channel) {
        FChannel.AddMonitor();
        FFinished = FDone.get_future();
        FThread = std::thread([this] { Run(); });
        NameThread(FThread, "PxoSQLMonReader");
    }
    ~TReaderThread() {
        Abandon();
        Join();
    }

    // RequestStop ends the loop only after the current ReadChunk returns; Abandon also ends a wait
    // inside it.
    void RequestStop() { FStop = true; }
    void Abandon() { FAbandon = true; }
    bool WaitFinished(std::chrono::milliseconds timeout) const {
        return FFinished.wait_for(timeout) == std::future_status::ready;
    }
    void Join() {
        if (FThread.joinable()) FThread.join();
    }

    QList<TPxoCustomSQLMonitor*> Monitors;  // under the hook's lock

private:
    void Run() {
        while (!FStop && !FAbandon) {
            const std::optional<TTraceChunk> chunk = FChannel.ReadChunk(FAbandon);
            // A missing chunk means an abandoned wait; empty texts and the single-space misc line
            // that UnregisterMonitor writes to wake this reader reach no monitor.
            if (!chunk || chunk->Text.isEmpty() || (chunk->Text == " " && chunk->DataType == tfMisc)) continue;
            std::lock_guard lock(FHook.FLock);
            for (TPxoCustomSQLMonitor* monitor : Monitors)
                QCoreApplication::postEvent(monitor, new TTraceEvent(*chunk));
        }
        // The reader leaves the count before signalling, so writers stop waiting for it.
        FChannel.RemoveMonitor();
        FDone.set_value();
    }

    TPxoSQLMonitorHook& FHook;
    TPxoSQLMonitorChannel& FChannel;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FAbandon{false};
    std::promise<void> FDone;
    std::future<void> FFinished;
    std::thread FThread;
};

// --- the hook

TPxoSQLMonitorHook::TPxoSQLMonitorHook(const QString& ChannelPrefix) : FPrefix(ChannelPrefix) {}

TPxoSQLMonitorHook::~TPxoSQLMonitorHook() {
    Shutdown();
}

bool TPxoSQLMonitorHook::Traces(TTraceFlags ComponentFlags, TTraceFlags Wanted) const {
    // With two bits in Wanted, as for statement steps, either bit being in both other sets is
    // enough.
    return FEnabled && (ComponentFlags & FTraceFlags & Wanted) != 0;
}

void TPxoSQLMonitorHook::DBConnect(const QString& DatabaseName, TTraceFlags DatabaseFlags) {
    if (Traces(DatabaseFlags, TraceFlagBit(tfConnect))) PostTraceText(DatabaseName + ": [Connect]", tfConnect);
}

void TPxoSQLMonitorHook::DBDisconnect(const QString& DatabaseName, TTraceFlags DatabaseFlags) {
    if (Traces(DatabaseFlags, TraceFlagBit(tfConnect))) PostTraceText(DatabaseName + ": [Disconnect]", tfConnect);
}

void TPxoSQLMonitorHook::ServiceAttach(const QString& ServiceName, TTraceFlags ServiceFlags) {
    if (Traces(ServiceFlags, TraceFlagBit(tfService))) PostTraceText(ServiceName + ": [Attach]", tfService);
}

void TPxoSQLMonitorHook::ServiceDetach(const QString& ServiceName, TTraceFlags ServiceFlags) {
    if (Traces(ServiceFlags, TraceFlagBit(tfService))) PostTraceText(ServiceName + ": [Detach]", tfService);
}

void TPxoSQLMonitorHook::ServiceQuery(const QString& ServiceName, TTraceFlags ServiceFlags) {
    if (Traces(ServiceFlags, TraceFlagBit(tfService))) PostTraceText(ServiceName + ": [Query]", tfService);
}

void TPxoSQLMonitorHook::ServiceStart(const QString& ServiceName, TTraceFlags ServiceFlags) {
    if (Traces(ServiceFlags, TraceFlagBit(tfService))) PostTraceText(ServiceName + ": [Start]", tfService);
}

void TPxoSQLMonitorHook::SQLPrepare(const TTraceStatement& Statement) {
    if (!Traces(Statement.DatabaseFlags, TraceFlagBit(tfQPrepare) | TraceFlagBit(tfStmt))) return;
    QString plan;
    // The plan is fetched only once the step is known to be traced; if fetching it fails, the plan
    // is left empty.
    try {
        if (Statement.Plan) plan = Statement.Plan();
    } catch (const EPxoError&) {
    }
    PostTraceText(Statement.Name + ": [Prepare] " + Statement.SQL->Text() + "\r\n  Plan: " + plan, tfQPrepare);
}

void TPxoSQLMonitorHook::SQLExecute(const TTraceStatement& Statement) {
    if (!Traces(Statement.DatabaseFlags, TraceFlagBit(tfQExecute) | TraceFlagBit(tfStmt))) return;
    QString text = Statement.Name + ": [Execute] " + Statement.SQL->Text();
    if (Statement.Params) {
        for (const TTraceParam& param : Statement.Params()) {
            text += "\r\n  " + param.Name + " = ";
            if (param.IsNull)
                text += "<NULL>";
            else
                text += param.Value ? *param.Value : "<" + PxoMessageText(98) + ">";
        }
    }
    PostTraceText(text, tfQExecute);
}

void TPxoSQLMonitorHook::SQLFetch(const TTraceStatement& Statement) {
    if (!Traces(Statement.DatabaseFlags, TraceFlagBit(tfQFetch) | TraceFlagBit(tfStmt))) return;
    QString text = Statement.Name + ": [Fetch] " + Statement.SQL->Text();
    if (Statement.Eof) text += "\r\n  " + PxoMessageText(99);
    PostTraceText(text, tfQFetch);
}

void TPxoSQLMonitorHook::TraceTransaction(const QString& Name, std::optional<TTraceFlags> DatabaseFlags,
                                          const char* Step) {
    // Checked first, so a transaction without database flags is still traced only while the hook
    // is enabled.
    if (!FEnabled) return;
    if (DatabaseFlags && !Traces(*DatabaseFlags, TraceFlagBit(tfTransact))) return;
    PostTraceText(Name + ": [" + QLatin1String(Step) + "]", tfTransact);
}

void TPxoSQLMonitorHook::TRCommit(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags) {
    TraceTransaction(TransactionName, DatabaseFlags, "Commit (Hard commit)");
}

void TPxoSQLMonitorHook::TRCommitRetaining(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags) {
    TraceTransaction(TransactionName, DatabaseFlags, "Commit retaining (Soft commit)");
}

void TPxoSQLMonitorHook::TRRollback(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags) {
    TraceTransaction(TransactionName, DatabaseFlags, "Rollback");
}

void TPxoSQLMonitorHook::TRRollbackRetaining(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags) {
    TraceTransaction(TransactionName, DatabaseFlags, "Rollback retaining (Soft rollback)");
}

void TPxoSQLMonitorHook::TRStart(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags) {
    TraceTransaction(TransactionName, DatabaseFlags, "Start transaction");
}

void TPxoSQLMonitorHook::SendMisc(const QString& Msg) {
    if (FEnabled) PostTraceText(Msg, tfMisc);
}

// Once opened, the channel stays until the hook is destroyed; an open failure only makes the
// caller drop its line.
bool TPxoSQLMonitorHook::OpenChannel() {
    if (FChannel) return true;
    try {
        FChannel = std::make_unique<TPxoSQLMonitorChannel>(FPrefix);
    } catch (const EPxoClientError&) {
        return false;
    }
    return true;
}

// Made on first need under FLock, and made anew after StopWriter has taken the previous one.
TPxoSQLMonitorHook::TWriterThread& TPxoSQLMonitorHook::Writer() {
    if (!FWriter) FWriter = std::make_unique<TWriterThread>(*this);
    return *FWriter;
}

void TPxoSQLMonitorHook::PostTraceText(const QString& Text, TTraceFlag DataType) {
    const QString line = "\r\n[Application: " + QCoreApplication::applicationName() + "]\r\n" + Text;
    // The line and its stamp are built before locking, so the lock is held only for queueing.
    const double now = DateTimeToNumber(TDateTime::FromDateTime(QDateTime::currentDateTime()));
    std::lock_guard lock(FLock);
    if (FStopping || !OpenChannel()) return;
    Writer().Queue({TTraceChunk{line, DataType, now}});
}

void TPxoSQLMonitorHook::StopWriter() {
    // The writer is taken out under the lock and stopped outside it, because its thread needs
    // FLock to finish the queue.
    std::unique_ptr<TWriterThread> writer;
    {
        std::lock_guard lock(FLock);
        writer = std::move(FWriter);
    }
    if (writer) writer->Stop();
}

void TPxoSQLMonitorHook::SetEnabled(bool Value) {
    // exchange ensures that only the call which turns tracing off stops the writer.
    const bool was = FEnabled.exchange(Value);
    if (was && !Value) StopWriter();
}

int TPxoSQLMonitorHook::GetMonitorCount() {
    std::lock_guard lock(FLock);
    return FChannel ? FChannel->MonitorCount() : 0;
}

void TPxoSQLMonitorHook::RegisterMonitor(TPxoCustomSQLMonitor* Monitor) {
    std::lock_guard lock(FLock);
    // Unlike OpenChannel, a failure here throws to the caller.
    if (!FChannel) FChannel = std::make_unique<TPxoSQLMonitorChannel>(FPrefix);
    if (!FReader) FReader = std::make_unique<TReaderThread>(*this, *FChannel);
    // Duplicates are skipped, so a single removal unregisters the monitor.
    if (!FReader->Monitors.contains(Monitor)) FReader->Monitors.append(Monitor);
}

void TPxoSQLMonitorHook::UnregisterMonitor(TPxoCustomSQLMonitor* Monitor) {
    std::unique_ptr<TReaderThread> reader;
    bool madeWriter = false;
    {
        std::lock_guard lock(FLock);
        if (FWriter)
            std::erase_if(FWriter->Items, [Monitor](const TWriterThread::TItem& i) { return i.Release == Monitor; });
        if (!FReader) return;
        FReader->Monitors.removeAll(Monitor);
        if (!FReader->Monitors.isEmpty()) return;
        reader = std::move(FReader);
        reader->RequestStop();
        // A line of its own wakes the reader from its wait for the next write.
        madeWriter = !FWriter;
        Writer().Queue({TTraceChunk{" ", tfMisc, 0}});
    }
    // If the reader has not finished within the grace time, it is abandoned, and its waits give up
    // within one step.
    if (!reader->WaitFinished(kReaderStopGrace)) reader->Abandon();
    reader->Join();
    if (madeWriter) StopWriter();
}

void TPxoSQLMonitorHook::ReleaseMonitor(TPxoCustomSQLMonitor* Monitor) {
    std::lock_guard lock(FLock);
    if (FStopping) return;
    Writer().Queue({std::nullopt, Monitor});
}

void TPxoSQLMonitorHook::Shutdown() {
    // Set before the threads are taken, so a blocked write gives up, Run clears its queue, and
    // PostTraceText and ReleaseMonitor queue nothing more.
    FStopping = true;
    std::unique_ptr<TReaderThread> reader;
    std::unique_ptr<TWriterThread> writer;
    {
        std::lock_guard lock(FLock);
        reader = std::move(FReader);
        writer = std::move(FWriter);
    }
    reader.reset();  // abandons its wait
    if (writer) writer->Stop();
}

// --- the process-wide hook

namespace {

std::mutex gUnitLock;
std::atomic<bool> gFinalized{false};
std::shared_ptr<TPxoSQLMonitorHook> gHook;

// Runs before gHook goes: the threads end while everything they use still exists.
struct TMonitorUnitFinalizer {
    // Monitors holding a reference keep the hook object alive, but its threads have ended.
    ~TMonitorUnitFinalizer() {
        std::shared_ptr<TPxoSQLMonitorHook> hook;
        {
            std::lock_guard lock(gUnitLock);
            gFinalized = true;
            hook = std::move(gHook);
        }
        if (hook) hook->Shutdown();
    }
} gFinalizer;

}  // namespace

std::shared_ptr<TPxoSQLMonitorHook> AcquireMonitorHook() {
    // Checked again under the lock, so a call racing the finalizer gets null rather than a fresh
    // hook.
    if (gFinalized) return nullptr;
    std::lock_guard lock(gUnitLock);
    if (gFinalized) return nullptr;
    if (!gHook) {
        // The prefix is read only when the hook is made; later changes affect no existing hook.
        const QString prefix = SQLMonitorChannelPrefixHook().Current();
        gHook = std::make_shared<TPxoSQLMonitorHook>(prefix.isEmpty() ? kSQLMonitorChannelPrefix : prefix);
    }
    return gHook;
}

THook<QString>& SQLMonitorChannelPrefixHook() {
    // A function-local static, so the prefix hook exists whenever it is first asked for, whatever
    // the static initialisation order.
    static THook<QString> hook;
    return hook;
}

// --- the monitor

TPxoCustomSQLMonitor::TPxoCustomSQLMonitor(QObject* AOwner, std::shared_ptr<TPxoSQLMonitorHook> Hook)
    : QObject(AOwner), FHook(Hook ? std::move(Hook) : AcquireMonitorHook()) {
    // With a null hook after shutdown, the monitor ends up enabled but unregistered.
    SetEnabled(true);
}

TPxoCustomSQLMonitor::~TPxoCustomSQLMonitor() {
    if (FEnabled && FHook) FHook->UnregisterMonitor(this);
}

void TPxoCustomSQLMonitor::SetEnabled(bool Value) {
    // Registration comes before FEnabled changes, so if RegisterMonitor throws, the monitor stays
    // disabled.
    if (Value == FEnabled) return;
    if (FHook) {
        if (Value)
            FHook->RegisterMonitor(this);
        else
            FHook->UnregisterMonitor(this);
    }
    FEnabled = Value;
}

// Without a hook there is no queue to wait behind, so Qt's event loop deletes it.
void TPxoCustomSQLMonitor::Release() {
    if (FHook)
        FHook->ReleaseMonitor(this);
    else
        deleteLater();
}

bool TPxoCustomSQLMonitor::event(QEvent* e) {
    if (e->type() == kTraceMessage) {
        const TTraceChunk& chunk = static_cast<TTraceEvent*>(e)->Chunk;
        // Only types 0 to 15 can be tested as bits of TraceFlags; any other type read from shared
        // memory is dropped.
        const bool wanted = chunk.DataType >= 0 && chunk.DataType <= 15 && (TraceFlags & (1u << chunk.DataType));
        if (wanted && OnSQLEvent) OnSQLEvent(chunk.Text, StampOf(chunk.TimeStamp));
        return true;
    }
    if (e->type() == kReleaseMessage) {
        // deleteLater rather than delete, because the object is still running its own event
        // handler.
        deleteLater();
        return true;
    }
    return QObject::event(e);
}
