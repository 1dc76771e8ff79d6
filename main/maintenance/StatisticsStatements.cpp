#include "StatisticsStatements.h"

#include "PxoUtils.h"

namespace StatisticsStatements {

QString CountRecords(const QString& ATableName) {
    // The second connection is always dialect 3.
    return "select count(*) from " + QuoteIdentifierIfNeeded(3, ATableName);
}

}  // namespace StatisticsStatements
