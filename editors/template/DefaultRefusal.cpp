#include "DefaultRefusal.h"

#include "FailureCauses.h"
#include "Pxo.h"
#include "udmPxo.h"

namespace {

// The query whose run tells whether the server makes a value of the type from the default's text.
QString DefaultProbe(const QString& valueSql, const QString& type) {
    return "select cast(" + valueSql + " as " + type + ") from RDB$DATABASE";
}

}  // namespace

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
