/*
 * Holds what the DDL writers share during one extraction, and reads each catalog fact once per
 * extraction. Queries are pooled by SQL text: Query hands out a Lease over the pooled statement,
 * or over a fresh one when that statement is already leased, and the lease closes the cursor when
 * it ends. ForRows either runs a per-object query or, in bulk mode, reads every object once and
 * hands out the key's group of rows. Character-set clauses, the default set, user collations and
 * the dependency map are each filled on first use and kept for the context's life.
 */
#include "PxoExtractContext.h"

#include <QSet>
#include <utility>

#include "Pxo.h"
#include "PxoCatalogCodes.h"
#include "PxoDataType.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"

namespace {

// Names the set and collation of one (collation id, set id) pair, with the set's default
// collation, so GetCharacterSets can leave out a COLLATE that only repeats the default.
const char kCollation[] = R"SQL(
SELECT CST.RDB$CHARACTER_SET_NAME, COL.RDB$COLLATION_NAME, CST.RDB$DEFAULT_COLLATE_NAME
FROM RDB$COLLATIONS COL
JOIN RDB$CHARACTER_SETS CST ON COL.RDB$CHARACTER_SET_ID = CST.RDB$CHARACTER_SET_ID
WHERE COL.RDB$COLLATION_ID = :COLLATION
  AND CST.RDB$CHARACTER_SET_ID = :CHAR_SET_ID
ORDER BY COL.RDB$COLLATION_NAME, CST.RDB$CHARACTER_SET_NAME)SQL";

const char kCharacterSetName[] = R"SQL(
SELECT CST.RDB$CHARACTER_SET_NAME
FROM RDB$CHARACTER_SETS CST
WHERE CST.RDB$CHARACTER_SET_ID = :CHARSETID
ORDER BY CST.RDB$CHARACTER_SET_NAME)SQL";

// The database's default set, read once by CharSetText for a column whose set is NONE.
const char kDefaultCharacterSet[] = R"SQL(
SELECT RDB$CHARACTER_SET_NAME
FROM RDB$DATABASE)SQL";

// The user collations: the server's own have a system flag.
const char kUserCollations[] = R"SQL(
SELECT RDB$CHARACTER_SET_ID, RDB$COLLATION_ID, RDB$COLLATION_NAME
FROM RDB$COLLATIONS
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)SQL";

// A check's triggers stand for the check, and a computed column's own domain for its table.
const char kDependencies[] = R"SQL(
SELECT DEP.RDB$DEPENDENT_NAME, DEP.RDB$DEPENDENT_TYPE, DEP.RDB$DEPENDED_ON_NAME, DEP.RDB$DEPENDED_ON_TYPE,
       RC.RDB$CONSTRAINT_NAME AS CHECK_NAME, RFR.RDB$RELATION_NAME AS COMPUTED_TABLE
FROM RDB$DEPENDENCIES DEP
LEFT JOIN RDB$CHECK_CONSTRAINTS CHK
  ON DEP.RDB$DEPENDENT_TYPE = 2 AND CHK.RDB$TRIGGER_NAME = DEP.RDB$DEPENDENT_NAME
LEFT JOIN RDB$RELATION_CONSTRAINTS RC
  ON RC.RDB$CONSTRAINT_NAME = CHK.RDB$CONSTRAINT_NAME AND RC.RDB$CONSTRAINT_TYPE = 'CHECK'
LEFT JOIN RDB$RELATION_FIELDS RFR
  ON DEP.RDB$DEPENDENT_TYPE = 3 AND RFR.RDB$FIELD_SOURCE = DEP.RDB$DEPENDENT_NAME
%1)SQL";

// RDB$DEPENDENCIES' types of what depends: a computed column, a domain's check, an expression index.
constexpr int kComputedColumn = 3;
constexpr int kDomainCheck = 4;
constexpr int kExpressionIndex = 6;

}  // namespace

// Both overloads split through a TStringList, so they break lines by the same rule; this one
// appends with AddStrings, the other concatenates.
void AddLines(TStringList& list, const QString& text) {
    TStringList lines;
    lines.SetText(text);
    list.AddStrings(lines.Lines());
}

void AddLines(QStringList& list, const QString& text) {
    TStringList lines;
    lines.SetText(text);
    list += lines.Lines();
}

// ---------------------------------------------------------------------------------------------

TPxoExtractContext::Lease::Lease(std::shared_ptr<PooledQuery> pooled)
    : FPooled(std::move(pooled)), FQuery(FPooled->Query.get()) {
    // Marking the entry taken makes Query give a nested request for the same text a query of its
    // own, instead of reusing this open cursor.
    FPooled->InUse = true;
}

TPxoExtractContext::Lease::Lease(std::unique_ptr<TExtractQuery> owned)
    : FOwned(std::move(owned)), FQuery(FOwned.get()) {}

// The source's pointer is nulled, so its destructor neither closes the cursor nor frees a pool
// entry that now belongs to this lease.
TPxoExtractContext::Lease::Lease(Lease&& other) noexcept
    : FPooled(std::move(other.FPooled)),
      FOwned(std::move(other.FOwned)),
      FQuery(std::exchange(other.FQuery, nullptr)) {}

TPxoExtractContext::Lease::~Lease() {
    if (!FQuery) return;  // moved away
    // A cursor that cannot be closed goes with its statement; the extraction's error stands.
    QuietCleanUp([this] {
        // Only an open cursor is closed, so a leased query that never ran is released as it is.
        if (FQuery->Open()) FQuery->Close();
    });
    // The entry is freed after the close, so the next lease of this text finds its statement
    // without an open cursor.
    if (FPooled) FPooled->InUse = false;
}

TPxoExtractContext::TPxoExtractContext(TPxoDatabase& db, TPxoTransaction& tr, TPxoDatabaseInfo& info,
                                       TStringList& items, bool bulk)
    : Database(db), Transaction(tr), DatabaseInfo(info), Items(items), FBulk(bulk) {}

TPxoExtractContext::~TPxoExtractContext() = default;

QString TPxoExtractContext::Quote(const QString& name) const {
    return QuoteIdentifierForDialect(Database.SQLDialect(), name);
}

QString TPxoExtractContext::QuoteIfNeeded(const QString& name) const {
    return QuoteIdentifierIfNeeded(Database.SQLDialect(), name);
}

// -1 means not yet asked; the first call keeps the server's answer for every later one.
int TPxoExtractContext::ODSMajorVersion() {
    if (FODSMajorVersion < 0) FODSMajorVersion = DatabaseInfo.ODSMajorVersion();
    return FODSMajorVersion;
}

int TPxoExtractContext::DBSQLDialect() {
    if (FDBSQLDialect < 0) FDBSQLDialect = DatabaseInfo.DBSQLDialect();
    return FDBSQLDialect;
}

// operator[] inserts an empty pointer for a text seen the first time, so each distinct SQL text
// gets one entry and one prepared statement.
TPxoExtractContext::Lease TPxoExtractContext::Query(const QString& sql) {
    std::shared_ptr<PooledQuery>& pooled = FQueries[sql];
    if (!pooled) {
        pooled = std::make_shared<PooledQuery>();
        pooled->Query = std::make_unique<TExtractQuery>(Database, Transaction, sql);
    }
    // While an outer loop still reads the pooled query, this call gets a throwaway query owned by
    // its lease, and the pooled one stays with its holder.
    if (pooled->InUse) return Lease(std::make_unique<TExtractQuery>(Database, Transaction, sql));
    return Lease(pooled);
}

TPxoExtractContext::Lease TPxoExtractContext::NarrowedQuery(const QString& sql, const QString& Name,
                                                            TExtractType Selection, const QString& TableColumn,
                                                            const QString& NameColumn) {
    // Without a name, %1 becomes nothing and the text reads every object. With Selection etTable
    // and TableColumn RDB$RELATION_NAME, %1 becomes AND RDB$RELATION_NAME = :NARROW_NAME, so the
    // text needs a WHERE for the AND to join. The name is a parameter, so every name shares one
    // pooled text.
    if (Name.isEmpty()) return Query(QString(sql).arg(QString()));
    Lease q = Query(QString(sql).arg("AND " + (Selection == etTable ? TableColumn : NameColumn) + " = :NARROW_NAME"));
    q->SetParam("NARROW_NAME", Name);
    return q;
}

void TPxoExtractContext::ForRows(const TKeyedQuery& query, const QStringList& Params, const QVariantList& key,
                                 const std::function<void(TExtractRows&)>& work) {
    // BulkSql runs once and its rows are cached under that text; each later key only picks its
    // group from the cache.
    if (FBulk) {
        std::shared_ptr<TCachedRows>& cached = FCachedRows[query.BulkSql];
        if (!cached) {
            Lease q = Query(query.BulkSql);
            q->ExecQuery();
            cached = std::make_shared<TCachedRows>(*q, query.KeyColumns);
        }
        QStringList values;
        // Each key value is turned into text and passed through CatalogName before the group
        // lookup.
        for (const QVariant& v : key) values += CatalogName(v.toString());
        work(*cached->Group(values));
        return;
    }
    Lease q = Query(query.Sql);
    // Params and key are paired by position, so key needs at least as many values as Params names.
    for (int i = 0; i < Params.size(); ++i) q->SetParam(Params.at(i), key.at(i));
    q->ExecQuery();
    work(*q);
}

QStringList TPxoExtractContext::WriteRows(TExtractQuery& q, const char* nameColumn, const QStringList& heading,
                                          const std::function<QStringList(TExtractRows&)>& lines) {
    QStringList written;
    // The heading waits for the first row with lines, so a query whose rows all give nothing
    // leaves Items untouched and returns an empty list.
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const QStringList rowLines = lines(q);
        if (rowLines.isEmpty()) continue;
        if (written.isEmpty()) Items.AddStrings(heading);
        written += q.Trimmed(nameColumn);
        Items.AddStrings(rowLines);
    }
    return written;
}

QList<TScriptPiece> TPxoExtractContext::RowPieces(TExtractQuery& q, TExtractObjectTypes kind, const char* nameColumn,
                                                  const std::function<QStringList(TExtractRows&)>& lines,
                                                  const char* tableColumn) {
    QList<TScriptPiece> pieces;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const QStringList rowLines = lines(q);
        if (rowLines.isEmpty()) continue;
        const QString name = q.Trimmed(nameColumn);
        const QString table = tableColumn ? q.Trimmed(tableColumn) : QString();
        // The lookup gives an empty list for an object the catalog records no uses for. With a
        // table column, the table is added to what the piece uses.
        QList<TObjectKey> uses = Dependencies().value(ObjectKey(kind, name));
        if (tableColumn) uses += ObjectKey(eoTable, table);
        pieces.append({kind, name, table, TPiecePart::Definition, false, rowLines, uses});
    }
    return pieces;
}

QString TPxoExtractContext::GetCharacterSets(int CharSetId, int Collation, bool CollateOnly) {
    // Within one extraction the catalog does not change, so each clause is asked once.
    const QString key = QString("%1/%2/%3").arg(CharSetId).arg(Collation).arg(CollateOnly);
    auto it = FCharacterSets.constFind(key);
    if (it != FCharacterSets.constEnd()) return it.value();

    QString clause;
    // With a collation id, the catalog row decides. For a set S whose default collation is S and a
    // collation C, the clause is " CHARACTER SET S COLLATE C", or " COLLATE C" with CollateOnly.
    // With the default collation it is " CHARACTER SET S", and with CollateOnly it is empty. No
    // matching row leaves it empty, and the empty clause is cached too.
    if (Collation != 0) {
        Lease q = Query(kCollation);
        q->SetParam("COLLATION", Collation);
        q->SetParam("CHAR_SET_ID", CharSetId);
        q->ExecQuery();
        if (!q->Eof()) {
            const QString charSet = q->Trimmed("RDB$CHARACTER_SET_NAME");
            const QString collation = q->Trimmed("RDB$COLLATION_NAME");
            // A user collation's name may need quotes.
            if (q->Trimmed("RDB$DEFAULT_COLLATE_NAME") != collation)
                clause =
                    (CollateOnly ? QString() : " CHARACTER SET " + charSet) + " COLLATE " + QuoteIfNeeded(collation);
            else if (!CollateOnly)
                clause = " CHARACTER SET " + charSet;
        }
    } else if (CharSetId != 0) {
        // Without a collation, only a nonzero set id gives a clause, so set 0 with collation 0
        // returns empty.
        Lease q = Query(kCharacterSetName);
        q->SetParam("CHARSETID", CharSetId);
        q->ExecQuery();
        if (!q->Eof()) clause = " CHARACTER SET " + q->Trimmed("RDB$CHARACTER_SET_NAME");
    }
    FCharacterSets.insert(key, clause);
    return clause;
}

QString TPxoExtractContext::TypeText(TExtractRows& row, const QList<TPxoArrayBound>& dimensions, bool argument) {
    // The argument flag, inverted, goes to CatalogTypeOf and to BlobZeros, so an external
    // function's argument is written without the blob details a column gets.
    TPxoDataType type = DataTypeFromCatalog(CatalogTypeOf(row, !argument));
    type.Dimensions = dimensions;
    return DataTypeText(type, {.ScaleSeparator = ", ", .BlobZeros = !argument, .BlobSubTypeNames = true});
}

QString TPxoExtractContext::CharSetText(TExtractRows& row) {
    // Only text types and text blobs carry a set clause; any other type returns empty even when
    // the row holds a set id.
    if (row.IsNull("RDB$CHARACTER_SET_ID")) return {};
    const TPxoDataType type = DataTypeFromCatalog(CatalogTypeOf(row, false));
    if (!TypeParts(type.Kind).CharSet &&
        !(type.Kind == TPxoTypeKind::Blob && type.SubType == RdbFieldSubType::BlobText))
        return {};
    const int charSet = row.AsInteger("RDB$CHARACTER_SET_ID");
    // A named set other than NONE goes through the cached GetCharacterSets with no collation.
    if (charSet != RdbCharSet::None) return GetCharacterSets(charSet, 0, false);
    // The set a text has unless one is named is the database's: NONE is written where it is not that.
    if (!FDefaultCharSet) {
        Lease q = Query(kDefaultCharacterSet);
        q->ExecQuery();
        // An empty answer, or a name FindCharSetByName does not know, counts as NONE.
        const TPxoCharSet* set = q->Eof() ? nullptr : FindCharSetByName(q->Trimmed("RDB$CHARACTER_SET_NAME"));
        FDefaultCharSet = set ? set->Id : RdbCharSet::None;
    }
    // charSet is NONE here, so the clause names NONE's own entry. It is written only when the
    // default is another set, since leaving it out would make the column take that default.
    return *FDefaultCharSet == RdbCharSet::None ? QString()
                                                : " CHARACTER SET " + QString::fromLatin1(FindCharSet(charSet)->Name);
}

const QHash<QPair<int, int>, QString>& TPxoExtractContext::UserCollations() {
    if (!FUserCollations) {
        // The map is created before the version check, so below ODS 12 every call returns the
        // empty map without asking the server again.
        FUserCollations.emplace();
        if (ODSMajorVersion() < 12) return *FUserCollations;
        Lease q = Query(kUserCollations);
        for (q->ExecQuery(); !q->Eof(); q->Next())
            FUserCollations->insert({q->AsInteger("RDB$CHARACTER_SET_ID"), q->AsInteger("RDB$COLLATION_ID")},
                                    q->Trimmed("RDB$COLLATION_NAME"));
    }
    return *FUserCollations;
}

TObjectKey TPxoExtractContext::CollationKey(int CharSetId, int Collation) {
    // Collation 0, and any pair not found among the user collations, give an empty key.
    if (Collation == 0) return {};
    const QString name = UserCollations().value({CharSetId, Collation});
    return name.isEmpty() ? TObjectKey{} : ObjectKey(eoCollation, name);
}

const QHash<TObjectKey, QList<TObjectKey>>& TPxoExtractContext::Dependencies() {
    if (FDependencies) return *FDependencies;
    FDependencies.emplace();
    // User collations are matched by name alone, without their character set.
    const QList<QString> names = UserCollations().values();
    const QSet<QString> userCollations(names.begin(), names.end());
    // From ODS 12 on, rows of packaged objects are left out; before that %1 is empty.
    Lease q = Query(QString(kDependencies).arg(ODSMajorVersion() >= 12 ? "WHERE DEP.RDB$PACKAGE_NAME IS NULL" : ""));
    for (q->ExecQuery(); !q->Eof(); q->Next()) {
        const QString name = q->Trimmed("RDB$DEPENDENT_NAME");
        const int type = q->AsInteger("RDB$DEPENDENT_TYPE");
        TObjectKey dependent;
        if (!q->IsNull("CHECK_NAME"))
            dependent = ObjectKey(eoChecks, q->Trimmed("CHECK_NAME"));
        else if (type == kComputedColumn)
            dependent = ObjectKey(eoTable, q->Trimmed("COMPUTED_TABLE"));
        else if (type == kDomainCheck)
            dependent = ObjectKey(eoDomain, name);
        else if (type == kExpressionIndex)
            dependent = ObjectKey(eoIndexes, name);
        else
            dependent = CatalogObjectKey(type, name);
        const TObjectKey used =
            CatalogObjectKey(q->AsInteger("RDB$DEPENDED_ON_TYPE"), q->Trimmed("RDB$DEPENDED_ON_NAME"));
        // A row is dropped when either side has no key space, when the dependent has no name, or
        // when it points to itself.
        if (dependent.Space == 0 || dependent.Name.isEmpty() || used.Space == 0 || used == dependent) continue;
        // The server's own collations come with every database.
        if (used == ObjectKey(eoCollation, used.Name) && !userCollations.contains(used.Name)) continue;
        // operator[] creates the dependent's list on first use. The contains check keeps each used
        // object once, even when several rows record it, for example a procedure reading two
        // columns of one table.
        QList<TObjectKey>& uses = (*FDependencies)[dependent];
        if (!uses.contains(used)) uses += used;
    }
    return *FDependencies;
}
