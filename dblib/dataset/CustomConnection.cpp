#include "CustomConnection.h"

void TCustomConnection::SetConnected(bool value) {
    if (FLoading && value) {
        FStreamedConnected = true;
        return;
    }
    // Connecting always reaches DoConnect, so that an open connection can refuse it; closing a
    // closed one has nothing to do.
    if (!value && !GetConnected()) return;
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
    if (!FStreamedConnected) return;
    FStreamedConnected = false;
    if (!GetConnected()) SetConnected(true);  // a stored "connected" asks for no second attachment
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
