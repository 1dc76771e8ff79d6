// dblib/extract/PxoExtractContext.h — what the DDL writers share during one extraction: the output, the
// name quoting, the database facts, the catalog queries and the character-set clauses.
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "PxoExtractQuery.h"
#include "PxoExtractScript.h"
#include "StringList.h"

class TPxoDatabase;
class TPxoDatabaseInfo;
class TPxoTransaction;

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString TAB = QStringLiteral("\t");

// Appends the lines of a text (split at CR LF, LF or CR; a final line break ends the last line).
void AddLines(TStringList& list, const QString& text);
void AddLines(QStringList& list, const QString& text);

// A query of one object's rows, and its counterpart over every object for bulk extractions.
struct TKeyedQuery {
    QString Sql;             // parameters: the key, in the order of KeyColumns
    QString BulkSql;         // no parameters; ordered by the key columns first
    QStringList KeyColumns;  // the columns of BulkSql that hold the key
};

class TPxoExtractContext {
public:
    // Bulk: the extraction covers every object of its kinds, so the catalog rows its writers ask
    // for object by object are read in one query each instead.
    TPxoExtractContext(TPxoDatabase& db, TPxoTransaction& tr, TPxoDatabaseInfo& info, TStringList& items,
                       bool bulk = false);
    ~TPxoExtractContext();
    TPxoExtractContext(const TPxoExtractContext&) = delete;
    TPxoExtractContext& operator=(const TPxoExtractContext&) = delete;

    TPxoDatabase& Database;
    TPxoTransaction& Transaction;
    TPxoDatabaseInfo& DatabaseInfo;
    TStringList& Items;

    // A name as a statement writes it, by the connection's SQL dialect.
    QString Quote(const QString& name) const;
    // A name quoted only when it is not a regular upper-case one, by the connection's SQL dialect.
    QString QuoteIfNeeded(const QString& name) const;
    // Asked of the server once per extraction.
    int ODSMajorVersion();
    int DBSQLDialect();

    struct PooledQuery {
        std::unique_ptr<TExtractQuery> Query;
        bool InUse = false;
    };
    // A query of one text until the lease ends, its cursor closed then. The prepared statement is
    // kept for the next lease of the same text, so a catalog query is prepared once per extraction;
    // a nested use of a text still leased gets a query of its own.
    class Lease {
    public:
        explicit Lease(std::shared_ptr<PooledQuery> pooled);
        explicit Lease(std::unique_ptr<TExtractQuery> owned);
        Lease(Lease&& other) noexcept;
        ~Lease();  // never throws
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        TExtractQuery* operator->() const { return FQuery; }
        TExtractQuery& operator*() const { return *FQuery; }

    private:
        std::shared_ptr<PooledQuery> FPooled;
        std::unique_ptr<TExtractQuery> FOwned;
        TExtractQuery* FQuery;
    };
    Lease Query(const QString& sql);
    // A query of a kind's text whose %1 narrows it to the objects of the table Name (Selection
    // etTable: by TableColumn) or to the object Name (by NameColumn); every object without a Name.
    Lease NarrowedQuery(const QString& sql, const QString& Name, TExtractType Selection, const QString& TableColumn,
                        const QString& NameColumn);

    bool Bulk() const { return FBulk; }
    // Runs work over the rows of one key: the key's group of the bulk query's rows (read once per
    // extraction) in a bulk extraction, otherwise the rows of the object query with the key's values
    // as its parameters (named in Params, in key order).
    void ForRows(const TKeyedQuery& query, const QStringList& Params, const QVariantList& key,
                 const std::function<void(TExtractRows&)>& work);

    // Runs q and adds the lines of each of its rows to Items, the heading before the first row that
    // has any; a row without lines is passed over. The names (nameColumn) of the objects written.
    QStringList WriteRows(TExtractQuery& q, const char* nameColumn, const QStringList& heading,
                          const std::function<QStringList(TExtractRows&)>& lines);
    // Runs q and makes a definition piece of the kind of each of its rows that has lines, using what
    // the catalog records it uses; with tableColumn, a piece of that table, which it uses too.
    QList<TScriptPiece> RowPieces(TExtractQuery& q, TExtractObjectTypes kind, const char* nameColumn,
                                  const std::function<QStringList(TExtractRows&)>& lines,
                                  const char* tableColumn = nullptr);

    // The character-set and collation clause; empty or beginning with a blank.
    QString GetCharacterSets(int CharSetId, int Collation, bool CollateOnly);
    // A type as a statement declares it, from the numbers of a catalog row (CatalogTypeOf), with the
    // dimensions given: the one data type's text; empty for a code no type has. An external
    // function's argument (argument) has no segment size and is a plain BLOB when it is one.
    QString TypeText(TExtractRows& row, const QList<TPxoArrayBound>& dimensions = {}, bool argument = false);
    // " CHARACTER SET " and the set the row's RDB$CHARACTER_SET_ID holds for a text type or a text
    // blob (NONE too, unless it is the database's default); empty for another type and a null set.
    QString CharSetText(TExtractRows& row);

    // The key of a user collation of the character set; an empty key for the server's own
    // collations, which every database has. Read once per extraction.
    TObjectKey CollationKey(int CharSetId, int Collation);
    // The user collations by character set and collation id. Read once per extraction.
    const QHash<QPair<int, int>, QString>& UserCollations();
    // What each object uses as the catalog records it (RDB$DEPENDENCIES): a check by its
    // constraint, a computed column by its table, a domain's check by the domain; packaged routines
    // left out. Read once per extraction.
    const QHash<TObjectKey, QList<TObjectKey>>& Dependencies();

private:
    QHash<QString, std::shared_ptr<PooledQuery>> FQueries;
    QHash<QString, QString> FCharacterSets;
    QHash<QString, std::shared_ptr<TCachedRows>> FCachedRows;
    std::optional<QHash<QPair<int, int>, QString>> FUserCollations;
    std::optional<QHash<TObjectKey, QList<TObjectKey>>> FDependencies;
    bool FBulk;
    std::optional<int> FDefaultCharSet;  // the database's, read once
    int FODSMajorVersion = -1;
    int FDBSQLDialect = -1;
};
