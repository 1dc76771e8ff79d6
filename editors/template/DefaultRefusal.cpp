#include "DefaultRefusal.h"

#include "FailureCauses.h"
#include "Pxo.h"
#include "udmPxo.h"

QString DefaultRefusal(TfdmPxo& dm, const TTypedValue& value, const QString& type) {
    if (!value.Made() || !value.constant || type.isEmpty() || !dm.PxoDatabase.Connected()) return {};
    try {
        dm.ExecutaQuery(DefaultProbe(value.sql, type));
        return {};
    } catch (const EPxoError& e) {
        if (FailureCauses::ConnectionLost(e)) throw;
        return DefaultRefused(type, e.Message());
    }
}
