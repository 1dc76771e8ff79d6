// dblib/client/PxoSQLMonitor.h — the SQL trace monitor: the process-wide hook the components report their
// events to, the writer that hands traced lines to the trace channel, and the monitors that receive them.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Pxo.h"
#include "PxoValues.h"
#include "Scoped.h"
#include "StringList.h"

class TPxoCustomSQLMonitor;
class TPxoSQLMonitorChannel;

constexpr TTraceFlags TraceFlagBit(TTraceFlag flag) {
    return static_cast<TTraceFlags>(1u << flag);
}
constexpr TTraceFlags kAllTraceFlags = 1023;

// The described channel names are this prefix and the object's name.
inline const QString kSQLMonitorChannelPrefix = QStringLiteral("PXO.SQL.MONITOR.");
// The prefix the process-wide hook is made with when it is first needed: the described one, unless
// a process installs its own (test programs running side by side keep their channels apart).
THook<QString>& SQLMonitorChannelPrefixHook();

// One parameter of a traced execution; no value when it cannot be shown.
struct TTraceParam {
    QString Name;
    bool IsNull = false;
    std::optional<QString> Value;
};

// What a statement tells the hook. The plan and the parameters are read only for a step that is
// traced; a statement asks the hook at all only when its database's flags could select the step.
struct TTraceStatement {
    QString Name;
    TTraceFlags DatabaseFlags = 0;
    const TStringList* SQL = nullptr;
    bool Eof = false;
    std::function<QString()> Plan;
    std::function<QList<TTraceParam>()> Params;

    static bool Wanted(TTraceFlags databaseFlags, TTraceFlag step) {
        return (databaseFlags & (TraceFlagBit(step) | TraceFlagBit(tfStmt))) != 0;
    }
};

class TPxoSQLMonitorHook {
public:
    // The process-wide hook uses the described names; a hook of another prefix has a channel of
    // its own.
    explicit TPxoSQLMonitorHook(const QString& ChannelPrefix = kSQLMonitorChannelPrefix);
    ~TPxoSQLMonitorHook();  // stops its threads and closes its channel
    TPxoSQLMonitorHook(const TPxoSQLMonitorHook&) = delete;
    TPxoSQLMonitorHook& operator=(const TPxoSQLMonitorHook&) = delete;

    // The trace steps: each posts a line when the hook is enabled and the flag is in both the
    // component's flags and the hook's. A line that cannot reach the channel is dropped: tracing
    // never fails the step it reports.
    void DBConnect(const QString& DatabaseName, TTraceFlags DatabaseFlags);
    void DBDisconnect(const QString& DatabaseName, TTraceFlags DatabaseFlags);
    void ServiceAttach(const QString& ServiceName, TTraceFlags ServiceFlags);
    void ServiceDetach(const QString& ServiceName, TTraceFlags ServiceFlags);
    void ServiceQuery(const QString& ServiceName, TTraceFlags ServiceFlags);
    void ServiceStart(const QString& ServiceName, TTraceFlags ServiceFlags);
    void SQLExecute(const TTraceStatement& Statement);
    void SQLFetch(const TTraceStatement& Statement);
    void SQLPrepare(const TTraceStatement& Statement);
    // DatabaseFlags: those of the transaction's default database; a transaction without one
    // is always traced.
    void TRCommit(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags);
    void TRCommitRetaining(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags);
    void TRRollback(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags);
    void TRRollbackRetaining(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags);
    void TRStart(const QString& TransactionName, std::optional<TTraceFlags> DatabaseFlags);
    void SendMisc(const QString& Msg);  // always, while enabled

    bool GetEnabled() const { return FEnabled; }
    // Disabling lets the writer hand out what is queued, then ends it.
    void SetEnabled(bool Value);
    TTraceFlags GetTraceFlags() const { return FTraceFlags; }
    void SetTraceFlags(TTraceFlags Value) { FTraceFlags = Value; }
    int GetMonitorCount();  // monitors of every process on the channel; 0 while it is not open

    // Client error 58 when the channel cannot be opened.
    void RegisterMonitor(TPxoCustomSQLMonitor* Monitor);
    void UnregisterMonitor(TPxoCustomSQLMonitor* Monitor);
    // Queues the monitor's destruction behind the lines queued before.
    void ReleaseMonitor(TPxoCustomSQLMonitor* Monitor);

    // Ends the threads at once, dropping what is queued: the library is shutting down.
    void Shutdown();

private:
    class TWriterThread;
    class TReaderThread;

    void PostTraceText(const QString& Text, TTraceFlag DataType);
    void TraceTransaction(const QString& Name, std::optional<TTraceFlags> DatabaseFlags, const char* Step);
    bool Traces(TTraceFlags ComponentFlags, TTraceFlags Wanted) const;
    // Under FLock.
    bool OpenChannel();
    TWriterThread& Writer();
    void StopWriter();

    const QString FPrefix;
    std::atomic<bool> FEnabled{true};
    std::atomic<TTraceFlags> FTraceFlags{kAllTraceFlags};
    std::atomic<bool> FStopping{false};  // every wait of the threads gives up
    std::mutex FLock;                    // the channel, the threads, the queue and the monitor list
    std::unique_ptr<TPxoSQLMonitorChannel> FChannel;
    std::unique_ptr<TWriterThread> FWriter;
    std::unique_ptr<TReaderThread> FReader;
};

// The process-wide hook, made on first use; null once the library is shutting down.
std::shared_ptr<TPxoSQLMonitorHook> AcquireMonitorHook();

using TSQLEvent = std::function<void(const QString& EventText, const TDateTime& EventTime)>;

// Receives the traced lines of every process of this user, as events of the thread it lives in.
class TPxoCustomSQLMonitor : public QObject {
    Q_OBJECT
public:
    // Registers with Hook, or with the process-wide hook without one; client error 58 when the
    // channel cannot be opened.
    explicit TPxoCustomSQLMonitor(QObject* AOwner = nullptr, std::shared_ptr<TPxoSQLMonitorHook> Hook = nullptr);
    ~TPxoCustomSQLMonitor() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);  // a disabled monitor is not registered
    TTraceFlags TraceFlags = kAllTraceFlags;
    TSQLEvent OnSQLEvent;  // for lines whose flag is in TraceFlags

    // Destroys the monitor after the lines queued so far; the monitor must then be owned by no
    // one but its Qt parent.
    void Release();

protected:
    bool event(QEvent* e) override;

private:
    std::shared_ptr<TPxoSQLMonitorHook> FHook;
    bool FEnabled = false;
};
