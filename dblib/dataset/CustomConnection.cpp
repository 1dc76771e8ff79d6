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
    if (!FClients.Contains(client)) FClients.Add(client);
}

void TCustomConnection::UnRegisterClient(TConnectionClient* client) {
    FClients.Remove(client);
}

void TCustomConnection::SendConnectEvent(bool connected) {
    FClients.ForEach([connected](TConnectionClient* client) { client->ConnectChange(connected); });
}
