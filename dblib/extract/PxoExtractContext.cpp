#include "PxoExtractContext.h"

#include <QSet>
#include <utility>

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"

namespace {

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

}  // namespace

void AddLines(TStringList& list, const QString& text) {
    TStringList lines;
    lines.SetText(text);
    list.AddStrings(lines.Lines());
}

// ---------------------------------------------------------------------------------------------

TPxoExtractContext::Lease::Lease(std::shared_ptr<PooledQuery> pooled)
    : FPooled(std::move(pooled)), FQuery(FPooled->Query.get()) {
    FPooled->InUse = true;
}

TPxoExtractContext::Lease::Lease(std::unique_ptr<TExtractQuery> owned)
    : FOwned(std::move(owned)), FQuery(FOwned.get()) {}

TPxoExtractContext::Lease::Lease(Lease&& other) noexcept
    : FPooled(std::move(other.FPooled)),
      FOwned(std::move(other.FOwned)),
      FQuery(std::exchange(other.FQuery, nullptr)) {}

TPxoExtractContext::Lease::~Lease() {
    if (!FQuery) return;  // moved away
    // A cursor that cannot be closed goes with its statement; the extraction's error stands.
    QuietCleanUp([this] {
        if (FQuery->Open()) FQuery->Close();
    });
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

int TPxoExtractContext::ODSMajorVersion() {
    if (FODSMajorVersion < 0) FODSMajorVersion = DatabaseInfo.ODSMajorVersion();
    return FODSMajorVersion;
}

int TPxoExtractContext::DBSQLDialect() {
    if (FDBSQLDialect < 0) FDBSQLDialect = DatabaseInfo.DBSQLDialect();
    return FDBSQLDialect;
}

TPxoExtractContext::Lease TPxoExtractContext::Query(const QString& sql) {
    std::shared_ptr<PooledQuery>& pooled = FQueries[sql];
    if (!pooled) {
        pooled = std::make_shared<PooledQuery>();
        pooled->Query = std::make_unique<TExtractQuery>(Database, Transaction, sql);
    }
    if (pooled->InUse) return Lease(std::make_unique<TExtractQuery>(Database, Transaction, sql));
    return Lease(pooled);
}

TPxoExtractContext::Lease TPxoExtractContext::NarrowedQuery(const QString& sql, const QString& Name,
                                                            TExtractType Selection, const QString& TableColumn,
                                                            const QString& NameColumn) {
    if (Name.isEmpty()) return Query(QString(sql).arg(QString()));
    Lease q = Query(QString(sql).arg("AND " + (Selection == etTable ? TableColumn : NameColumn) + " = :NARROW_NAME"));
    q->SetParam("NARROW_NAME", Name);
    return q;
}

void TPxoExtractContext::ForRows(const TKeyedQuery& query, const QStringList& Params, const QVariantList& key,
                                 const std::function<void(TExtractRows&)>& work) {
    if (FBulk) {
        std::shared_ptr<TCachedRows>& cached = FCachedRows[query.BulkSql];
        if (!cached) {
            Lease q = Query(query.BulkSql);
            q->ExecQuery();
            cached = std::make_shared<TCachedRows>(*q, query.KeyColumns);
        }
        QStringList values;
        for (const QVariant& v : key) values += CatalogName(v.toString());
        work(*cached->Group(values));
        return;
    }
    Lease q = Query(query.Sql);
    for (int i = 0; i < Params.size(); ++i) q->SetParam(Params.at(i), key.at(i));
    q->ExecQuery();
    work(*q);
}

QHash<QString, QString> TPxoExtractContext::WrittenByName(
    const QString& sql, const QString& keyColumn, const QStringList& names,
    const std::function<void(TExtractRows&, const QString&)>& write) {
    const QSet<QString> wanted(names.begin(), names.end());
    QHash<QString, QString> texts;
    Lease q = Query(sql);
    q->ExecQuery();
    while (!q->Eof()) {
        const QString name = q->Trimmed(keyColumn);
        TGroupRows rows(*q, keyColumn, name);
        if (wanted.contains(name)) {
            Items.Clear();
            write(rows, name);
            texts.insert(name, Items.Text());
        }
        while (!rows.Eof()) rows.Next();
    }
    return texts;
}

QString TPxoExtractContext::GetCharacterSets(int CharSetId, int Collation, bool CollateOnly) {
    // Within one extraction the catalog does not change, so each clause is asked once.
    const QString key = QString("%1/%2/%3").arg(CharSetId).arg(Collation).arg(CollateOnly);
    auto it = FCharacterSets.constFind(key);
    if (it != FCharacterSets.constEnd()) return it.value();

    QString clause;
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
        Lease q = Query(kCharacterSetName);
        q->SetParam("CHARSETID", CharSetId);
        q->ExecQuery();
        if (!q->Eof()) clause = " CHARACTER SET " + q->Trimmed("RDB$CHARACTER_SET_NAME");
    }
    FCharacterSets.insert(key, clause);
    return clause;
}
