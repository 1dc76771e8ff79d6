#include "StatisticsStatements.h"

#include "PxoUtils.h"

namespace StatisticsStatements {

QString CountRecords(const QString& ATableName) {
    // The second connection is always dialect 3.
    return "select count(*) from " + QuoteIdentifierIfNeeded(3, ATableName);
}

QString CountUserTables() {
    return QStringLiteral(R"SQL(execute block returns (TABELA varchar(63) character set UTF8, REGISTROS bigint) as
begin
  for select trim(rdb$relation_name) from rdb$relations
      where rdb$view_blr is null and rdb$external_file is null and coalesce(rdb$system_flag, 0) = 0
      into :TABELA do
  begin
    execute statement 'select count(*) from "' || replace(TABELA, '"', '""') || '"' into :REGISTROS;
    suspend;
  end
end)SQL");
}

}  // namespace StatisticsStatements
