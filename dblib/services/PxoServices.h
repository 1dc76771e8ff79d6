// dblib/services/PxoServices.h — the services manager: attaching with a parameter block, starting a
// service with a start block and reading its output by line or by chunk.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "CustomConnection.h"
#include "Pxo.h"
#include "PxoLoginDialog.h"
#include "Scoped.h"
#include "StringList.h"

class TPxoClientLibrary;
class TPxoCustomService;
class TPxoSQLMonitorHook;
struct TPxoClientApi;

// NamedPipe and SPX are kept for stored settings; Firebird on Linux refuses them at attach.
enum class TProtocol { TCP, SPX, NamedPipe, Local };

// A set of an enumeration's values, one bit per value: the option sets of the services.
template <typename E>
class TPxoSet {
public:
    constexpr TPxoSet() = default;
    constexpr TPxoSet(std::initializer_list<E> values) {  // NOLINT: reads like a set literal
        for (E v : values) Include(v);
    }
    constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
    constexpr void Include(E v) { FBits |= Bit(v); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr unsigned Bits() const { return FBits; }  // bit n for value n

private:
    static constexpr unsigned Bit(E v) { return 1u << static_cast<unsigned>(v); }
    unsigned FBits = 0;
};

using TPxoServiceLoginEvent = std::function<void(TPxoCustomService* Service, TStringList& LoginParams)>;

constexpr int ServiceParamCount = 12;
// The name of service parameter idx (1..12) without the "isc_spb_" prefix; "" outside.
QString ServiceParamName(int idx);
// The service parameter block of name=value lines: only user_name and password are written
// (UTF-8, the user name as LoginUserName writes it). Client error 88 for another name of the table,
// 89 for an unknown one, EPxoLoginValueError for a value the server cannot take (CheckLoginValues).
QByteArray BuildServiceParamBlock(const QStringList& lines);

class TPxoCustomService : public QObject {
    Q_OBJECT
public:
    explicit TPxoCustomService(QObject* AOwner = nullptr);
    ~TPxoCustomService() override;  // detaches when attached; never throws

    bool Active() const { return FHandle != 0; }
    void SetActive(bool Value);
    bool LoginPrompt = true;
    TStringList& Params() { return FParams; }
    void SetParams(const QStringList& Value) { FParams.Assign(Value); }
    TProtocol Protocol() const { return FProtocol; }
    void SetProtocol(TProtocol Value);  // client error 91 while attached; Local clears ServerName
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& Value);  // client error 91 for another name while attached
    const QString& LibraryName() const { return FLibraryName; }
    void SetLibraryName(const QString& Value) { FLibraryName = Value; }
    TTraceFlags TraceFlags = 0;

    TNotifyEvent OnAttach;
    TPxoServiceLoginEvent OnLogin;

    isc_svc_handle Handle() const { return FHandle; }
    // The value of parameter Idx (1..12) in Params, also under its "isc_spb_" name; "" when absent.
    QString GetServiceParamBySPB(int Idx) const;
    // Replaces or adds the parameter's line; an empty value deletes it.
    void SetServiceParamBySPB(int Idx, const QString& Value);

    void Attach();
    void Detach();

protected:
    void CheckActive() const;    // client error 90
    void CheckInactive() const;  // client error 91
    // The client table of the library the service attached with.
    const TPxoClientApi& Api() const;
    isc_svc_handle* HandleAddress() { return &FHandle; }
    // Asks the running service for the request items, with the send items (a timeout, say); the
    // reply is the output buffer, BufferSize bytes. Client error 93 for no items.
    const QByteArray& Query(const QByteArray& Request, const QByteArray& Send = {});
    // Raises the server's error of the failed call after letting go of the service attachment.
    [[noreturn]] void RaiseServiceError();

    int FBufferSize = 32000;

    // Reports a step to the trace hook when the service's flags could select it.
    void Trace(void (TPxoSQLMonitorHook::*Step)(const QString&, TTraceFlags));

private:
    bool Login();

    TStringList FParams;
    bool FParamsChanged = true;
    QByteArray FSPB;
    TProtocol FProtocol = TProtocol::TCP;
    QString FServerName;
    QString FLibraryName;
    isc_svc_handle FHandle = 0;
    std::shared_ptr<TPxoClientLibrary> FLibrary;  // the library the handle belongs to
    QByteArray FOutputBuffer;
};

class TPxoControlService : public TPxoCustomService {
    Q_OBJECT
public:
    using TPxoCustomService::TPxoCustomService;

    // Client error 95 when the reply is not the running item.
    bool IsServiceRunning();
    // Builds the start block of the service's action and starts it; client error 90 when detached.
    void ServiceStart();

protected:
    virtual void BuildStartParams() {}

    // The start block, built item by item from its action byte; text items are UTF-8 and left
    // out when empty.
    void StartAction(quint8 Action);  // begins a new block
    void StartByte(quint8 Code);
    void StartInteger(quint8 Code, qint32 Value);
    void StartInteger64(quint8 Code, qint64 Value);
    void StartText(quint8 Code, const QString& Value);  // client error 94 beyond 65535 bytes
    // A file list item: name=length gives the text item and the integer item of the length,
    // a name alone the text item; blank lines are skipped. A length that is no integer raises
    // the conversion error.
    void StartFileItems(const TStringList& Lines, quint8 NameCode, quint8 LengthCode);
    // Starts the service with the start block built so far; client error 94 when it is empty.
    void StartService();
    // The whole binary output of one request item: the service hands it out in parts, each the
    // item, a 2-byte length and its bytes, until a part comes empty. Client error 95 for a reply
    // that is not the item or runs past the buffer.
    QByteArray QueryData(char Item);

private:
    QByteArray FStartParams;
};

class TPxoControlAndQueryService : public TPxoControlService {
    Q_OBJECT
public:
    using TPxoControlService::TPxoControlService;

    int BufferSize() const { return FBufferSize; }
    void SetBufferSize(int Value) { FBufferSize = Value; }
    bool Eof() const { return FEof; }

    // The next line of the running action's output; "" with Eof at its end. Client error 93 with
    // no action set, 95 for a reply that is not a line.
    QString GetNextLine();
    // As much of the output as the buffer holds, as bytes; "" with Eof once the output is read, and
    // "" without Eof when QueryTimeout passed with no output.
    QByteArray GetNextChunk();
    // How long GetNextChunk waits for output, in seconds; 0 waits until some comes or the output ends.
    int QueryTimeout = 0;

protected:
    void SetAction(int Value);  // clears Eof
    int Action() const { return FAction; }

private:
    int FAction = 0;
    bool FEof = false;
};
