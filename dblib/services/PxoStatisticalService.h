// dblib/services/PxoStatisticalService.h — database statistics through the services manager.
#pragma once
#include "PxoServices.h"

// In the order of the services manager's option bits; RecordVersions adds each table's record and
// version counts to its data pages.
enum class TStatOption { DataPages, DbLog, HeaderPages, IndexPages, SystemRelations, RecordVersions };
using TStatOptions = TPxoSet<TStatOption>;

class TPxoStatisticalService : public TPxoControlAndQueryService {
    Q_OBJECT
public:
    using TPxoControlAndQueryService::TPxoControlAndQueryService;

    QString DatabaseName;
    TStatOptions Options;

protected:
    void BuildStartParams() override;  // client error 94 without a database name
};
