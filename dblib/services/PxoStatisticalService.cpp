/*
 * Starts a database-statistics request that names the database and passes the option set's bits as
 * one integer.
 */
#include "PxoStatisticalService.h"

void TPxoStatisticalService::BuildStartParams() {
    if (DatabaseName.isEmpty()) RaiseClientError(94);
    SetAction(isc_action_svc_db_stats);
    StartAction(isc_action_svc_db_stats);
    StartText(isc_spb_dbname, DatabaseName);
    StartInteger(isc_spb_options, static_cast<qint32>(Options.Bits()));
}
