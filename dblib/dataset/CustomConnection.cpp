#include "CustomConnection.h"

void TCustomConnection::SetConnected(bool value) {
    if (FLoading && value) {
        FStreamedConnected = true;
        return;
    }
    if (value == GetConnected()) return;
    if (value) {
        DoConnect();
        SendConnectEvent(true);
    } else {
        SendConnectEvent(false);
        DoDisconnect();
    }
}

void TCustomConnection::Loaded() {
    FLoading = false;
    if (FStreamedConnected) {
        FStreamedConnected = false;
        SetConnected(true);
    }
}

void TCustomConnection::RegisterClient(TConnectionClient* client) {
    if (!FClients.contains(client)) FClients.append(client);
}

void TCustomConnection::UnRegisterClient(TConnectionClient* client) {
    FClients.removeAll(client);
}

void TCustomConnection::SendConnectEvent(bool connected) {
    for (TConnectionClient* client : QList<TConnectionClient*>(FClients)) client->ConnectChange(connected);
}
