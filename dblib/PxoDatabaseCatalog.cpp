// The connection's catalog lists and checks: they stand on the statement and
// database-information components, which are built above the connection.
#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"

bool TPxoDatabase::TestConnected() {
    if (!Connected()) return false;
    TPxoDatabaseInfo info;
    info.SetDatabase(this);
    try {
        info.BaseLevel();
    } catch (const EPxoError&) {
        ForceClose();
        return false;
    }
    return true;
}

bool TPxoDatabase::IsReadOnly() {
    TPxoDatabaseInfo info;
    info.SetDatabase(this);
    return info.ODSMajorVersion() > 9 && info.ReadOnly() != 0;
}
