// dblib/extract/PxoExtractTables.h — DDL of the structure of tables: CREATE TABLE with columns and keys,
// domains, check constraints, indexes, foreign keys, the database header and table rows.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "PxoExtractTypes.h"

class TPxoExtractContext;
class TExtractRows;

class TPxoExtractTables {
public:
    explicit TPxoExtractTables(TPxoExtractContext& Context) : C(Context) {}

    void ExtractTableDDL(const QString& TableName);
    void ExtractAllTables();
    // The DDL of each of the named user tables or domains there is, by name, from one pass over
    // the catalog rows of every one; Items is left holding the last one's.
    QHash<QString, QString> TablesDDL(const QStringList& TableNames);
    QHash<QString, QString> DomainsDDL(const QStringList& DomainNames);
    // Selection etTable: the domains of the table Name; otherwise the domain Name (all when empty).
    void ExtractDomains(const QString& Name, TExtractType Selection);
    // Selection etTable: the checks of the table Name; otherwise the check whose trigger is Name.
    void ExtractCheckConstraints(const QString& Name, TExtractType Selection);
    void ExtractIndexes(const QString& Name, TExtractType Selection);
    void ExtractForeignKeys(const QString& Name, TExtractType Selection);
    void ExtractDatabaseHeader();
    // One INSERT per row; client error 38 at a column of a type without a literal form.
    void ExtractTableData(const QString& TableName);

    QString IndexSegmentList(const QString& IndexName);
    QString GetArrayField(const QString& FieldName);
    QString GetArrayField(const QString& FieldName, const QString& TableName);

private:
    // The CREATE TABLE text from the table's column rows (nothing without rows).
    void WriteTable(TExtractRows& q, const QString& TableName);
    // first: no domain written yet, so the heading comes before this one.
    void WriteDomain(TExtractRows& q, bool& first);
    QString ColumnTypeText(TExtractRows& row, const QString& column, const QString& table, bool& wroteCharSet);
    QString DomainTypeText(TExtractRows& row, const QString& domain);
    QString NotNullClause(const QString& column, const QString& table);
    void AddPrimaryAndUniqueKeys(const QString& TableName);
    // " USING [DESCENDING] INDEX name" of a key whose index was named or ordered by its statement.
    QString UsingIndex(const QString& constraint, const QString& index, int indexType);

    TPxoExtractContext& C;
};
