// dblib/services/PxoStatisticalService.h — database statistics through the services manager.
#pragma once
#include "PxoServices.h"

enum class TStatOption { DataPages, DbLog, HeaderPages, IndexPages, SystemRelations };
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
