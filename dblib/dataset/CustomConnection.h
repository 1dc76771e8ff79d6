// dblib/dataset/CustomConnection.h — the class library's connection base: open, close, client datasets.
#pragma once
#include <QObject>
#include <functional>

#include "PxoSlotList.h"

using TNotifyEvent = std::function<void(QObject* Sender)>;

// A dataset that follows a connection: told when it opens and closes.
class TConnectionClient {
public:
    virtual ~TConnectionClient() = default;
    virtual void ConnectChange(bool connected) = 0;
    virtual void CloseClient() = 0;
};

class TCustomConnection : public QObject {
    Q_OBJECT
public:
    explicit TCustomConnection(QObject* owner = nullptr) : QObject(owner) {}

    void Open() { SetConnected(true); }  // also when open: the connection may refuse it
    void Close() { SetConnected(false); }
    bool Connected() const { return GetConnected(); }
    void SetConnected(bool value);

    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool value) { FLoginPrompt = value; }

    void RegisterClient(TConnectionClient* client);
    void UnRegisterClient(TConnectionClient* client);
    const TPxoSlotList<TConnectionClient>& DataSets() const { return FClients; }

    // Reading from a stored form: while it lasts, Connected := true is only remembered,
    // and Loaded applies it.
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();
    bool Loading() const { return FLoading; }

protected:
    virtual void DoConnect() = 0;
    virtual void DoDisconnect() = 0;
    virtual bool GetConnected() const = 0;

    bool FStreamedConnected = false;

private:
    void SendConnectEvent(bool connected);

    TPxoSlotList<TConnectionClient> FClients;
    bool FLoginPrompt = false;
    bool FLoading = false;
};
