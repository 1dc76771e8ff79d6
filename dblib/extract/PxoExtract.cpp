/*
 * Turns a database's catalog into DDL. ExtractObject and the query methods first check that a
 * connection and a transaction are set and start the transaction when it is idle. They then build
 * a TPxoExtractContext over the database, transaction, database info and an output list and hand
 * it to the table, object, grant and comment writers. WriteObject sends one object kind to those
 * writers. The whole database instead goes through DatabasePieces, which collects script pieces
 * kind by kind and reorders them with ScriptOrder. TOwnTransaction and TOwnConnection undo only
 * what they started themselves, so a caller's open connection or active transaction is left as it
 * was found.
 */
#include "PxoExtract.h"

#include <optional>

#include "Format.h"
#include "Pxo.h"
#include "PxoCatalogCodes.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
#include "PxoExtractComments.h"
#include "PxoExtractContext.h"
#include "PxoExtractGrants.h"
#include "PxoExtractObjects.h"
#include "PxoExtractTables.h"
#include "PxoTransaction.h"
#include "Scoped.h"

namespace {

// Starts an inactive transaction and ends it on every path: committed by Commit, rolled back when
// the work failed. A transaction that was already active is left alone.
class TOwnTransaction {
public:
    // FStarted is read before StartTransaction, so it is true only when this object made the
    // transaction active.
    explicit TOwnTransaction(TPxoTransaction& tr) : FTransaction(tr), FStarted(!tr.Active()) {
        if (FStarted) FTransaction.StartTransaction();
    }
    ~TOwnTransaction() {
        // Nothing is left to undo once Commit has cleared FStarted, or when the transaction was
        // ended elsewhere.
        if (!FStarted || !FTransaction.Active()) return;
        QuietCleanUp([this] { FTransaction.Rollback(); });  // the error that brought us here is the one to report
    }
    TOwnTransaction(const TOwnTransaction&) = delete;
    TOwnTransaction& operator=(const TOwnTransaction&) = delete;
    // A commit that fails leaves the transaction to the destructor, which rolls it back.
    void Commit() {
        if (!FStarted) return;
        FTransaction.Commit();
        // Cleared only after Commit returns, so a throwing commit keeps FStarted set for the
        // destructor.
        FStarted = false;
    }

private:
    TPxoTransaction& FTransaction;
    bool FStarted;
};

// Opens a closed connection for the whole-database extraction and closes it again afterwards.
class TOwnConnection {
public:
    // FOpened records whether this object opened the connection; only then does it close it.
    explicit TOwnConnection(TPxoDatabase& db) : FDatabase(db), FOpened(!db.Connected()) {
        if (FOpened) FDatabase.Open();
    }
    ~TOwnConnection() {
        if (!FOpened) return;
        QuietCleanUp([this] { FDatabase.Close(); });  // closing after a failure must not hide the failure
    }
    TOwnConnection(const TOwnConnection&) = delete;
    TOwnConnection& operator=(const TOwnConnection&) = delete;

private:
    TPxoDatabase& FDatabase;
    bool FOpened;
};

// Lists user packages, where a null system flag counts as 0, sorted by name.
const char kPackages[] = R"SQL(
SELECT RDB$PACKAGE_NAME
FROM RDB$PACKAGES
WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
ORDER BY RDB$PACKAGE_NAME)SQL";

}  // namespace

TPxoExtract::TPxoExtract(QObject* AOwner) : QObject(AOwner), FDatabaseInfo(std::make_unique<TPxoDatabaseInfo>()) {
    // The owner is tried as a connection first; SetDatabase then also fills in the transaction
    // from that connection.
    if (auto* db = qobject_cast<TPxoDatabase*>(AOwner))
        SetDatabase(db);
    else if (auto* tr = qobject_cast<TPxoTransaction*>(AOwner))
        SetTransaction(tr);
}

TPxoExtract::~TPxoExtract() = default;

void TPxoExtract::SetDatabase(TPxoDatabase* Value) {
    // Setting the same connection again changes nothing, and a transaction that is already set is
    // kept.
    if (FDatabase == Value) return;
    FDatabase = Value;
    if (!FTransaction && Value) FTransaction = Value->DefaultTransaction();
    // The database info follows the connection, including a null one.
    FDatabaseInfo->SetDatabase(Value);
}

void TPxoExtract::SetTransaction(TPxoTransaction* Value) {
    if (FTransaction == Value) return;
    FTransaction = Value;
    // Goes through SetDatabase so the database info follows the new connection.
    if (!FDatabase && Value) SetDatabase(Value->DefaultDatabase());
}

void TPxoExtract::CheckComponents() const {
    // With both missing, error 24 is the one raised.
    if (!FDatabase) RaiseClientError(24);
    if (!FTransaction) RaiseClientError(25);
}

template <typename Work>
auto TPxoExtract::InTransaction(Work work) {
    CheckComponents();
    TOwnTransaction own(*FTransaction);
    TPxoExtractContext context(*FDatabase, *FTransaction, *FDatabaseInfo, FMetaData);
    auto result = work(context);
    own.Commit();
    return result;
}

void TPxoExtract::ExtractObject(TExtractObjectTypes ObjectType, const QString& ObjectName, TExtractTypes ExtractTypes) {
    CheckComponents();
    // Declared before own, so on every path the transaction ends before a connection opened here
    // is closed.
    std::unique_ptr<TOwnConnection> connection;
    if (ObjectType == eoDatabase) connection = std::make_unique<TOwnConnection>(*FDatabase);
    TOwnTransaction own(*FTransaction);
    // Items is cleared inside the transaction, so a failure leaves only this call's partial output
    // in it.
    FMetaData.Clear();
    {
        // Without a name every object of the kind is written: the catalog is then read in bulk.
        TPxoExtractContext C(*FDatabase, *FTransaction, *FDatabaseInfo, FMetaData, ObjectName.isEmpty());
        WriteObject(C, ObjectType, ObjectName, ExtractTypes);
    }
    own.Commit();
}

void TPxoExtract::WriteObject(TPxoExtractContext& C, TExtractObjectTypes ObjectType, const QString& ObjectName,
                              TExtractTypes ExtractTypes) {
    TPxoExtractTables tables(C);
    TPxoExtractObjects objects(C);
    TPxoExtractGrants grants(C);
    // etTable names a table whose objects of the kind are wanted; otherwise the name is the object's.
    auto narrowed = [&](TExtractType own) { return ExtractTypes.Contains(etTable) ? etTable : own; };
    switch (ObjectType) {
        case eoDatabase:
            ExtractDatabaseDDL(C);
            return;
        case eoDomain:
            tables.ExtractDomains(ObjectName, narrowed(etDomain));
            return;
        case eoTable:
            // With no name, every table is written and ExtractTypes is not read.
            if (ObjectName.isEmpty()) {
                tables.ExtractAllTables();
                return;
            }
            // The extras follow a fixed order: domains, the table, indices, foreign keys, checks,
            // triggers, grants, then data.
            if (ExtractTypes.Contains(etDomain)) tables.ExtractDomains(ObjectName, etTable);
            tables.ExtractTableDDL(ObjectName);
            if (ExtractTypes.Contains(etIndex)) tables.ExtractIndexes(ObjectName, etTable);
            if (ExtractTypes.Contains(etForeign)) tables.ExtractForeignKeys(ObjectName, etTable);
            if (ExtractTypes.Contains(etCheck)) tables.ExtractCheckConstraints(ObjectName, etTable);
            if (ExtractTypes.Contains(etTrigger)) objects.ExtractTriggers(ObjectName, etTable);
            if (ExtractTypes.Contains(etGrant)) grants.ExtractObjectGrants(ObjectName, ";");
            if (ExtractTypes.Contains(etData)) tables.ExtractTableData(ObjectName);
            return;
        case eoView:
            objects.ExtractViews(ObjectName);
            // Only the kinds that break, rather than return, reach the grant lines below: views,
            // procedures, functions, generators, exceptions and roles.
            break;
        case eoProcedure:
            objects.ExtractProcedures(ObjectName);
            break;
        case eoFunction:
            objects.ExtractExternalFunctions(ObjectName);
            objects.ExtractFunctions(ObjectName);
            break;
        case eoGenerator:
            objects.ExtractGenerators(ObjectName);
            break;
        case eoException:
            objects.ExtractExceptions(ObjectName);
            break;
        case eoBLOBFilter:
            objects.ExtractBlobFilters(ObjectName);
            return;
        case eoRole:
            grants.ExtractRoles(ObjectName);
            break;
        case eoTrigger:
            objects.ExtractTriggers(ObjectName, narrowed(etTrigger));
            return;
        case eoForeign:
            tables.ExtractForeignKeys(ObjectName, narrowed(etForeign));
            return;
        case eoIndexes:
            tables.ExtractIndexes(ObjectName, narrowed(etIndex));
            return;
        case eoChecks:
            tables.ExtractCheckConstraints(ObjectName, narrowed(etCheck));
            return;
        case eoData:
            tables.ExtractTableData(ObjectName);
            return;
        case eoCollation:
            objects.ExtractCollations(ObjectName);
            return;
    }
    // The kinds whose objects are granted on: what is granted on the object to users and roles
    // follows it, and what is granted to it.
    if (ExtractTypes.Contains(etGrant) && !ObjectName.isEmpty()) {
        C.Items.AddStrings(grants.GrantLines(ObjectType, ObjectName));
        C.Items.AddStrings(grants.PrivilegeLines(ObjectType, ObjectName));
    }
}

void TPxoExtract::ExtractDatabaseDDL(TPxoExtractContext& C) {
    // The dialect line comes first, before the database header.
    FMetaData.Add(Format("SET SQL DIALECT %d;", {FDatabase->SQLDialect()}));
    FMetaData.Add("");
    TPxoExtractTables(C).ExtractDatabaseHeader();
    // A script that cannot rebuild what it leaves out says so.
    const QStringList packages = PackageNames(C);
    // The note is written only when packages exist, which needs ODS 12 or later.
    if (!packages.isEmpty())
        FMetaData.Add(
            Format("%s/* Packages are not extracted: %s left out of this script. */", {CRLF, packages.join(", ")}));
    FMetaData.Add("");
    WriteScript(FMetaData, DatabasePieces(C));
}

QList<TScriptPiece> TPxoExtract::DatabasePieces(TPxoExtractContext& C) {
    TPxoExtractTables tables(C);
    TPxoExtractObjects objects(C);
    TPxoExtractGrants grants(C);
    QList<TScriptPiece> pieces;
    // With a part given, only pieces of that part are taken; OnStep runs after every add call,
    // even one that adds nothing, and whatever it throws ends the extraction.
    const auto add = [&](const QList<TScriptPiece>& kind, std::optional<TPiecePart> part = std::nullopt) {
        for (const TScriptPiece& piece : kind)
            if (!part || piece.Part == *part) pieces += piece;
        if (OnStep) OnStep();
    };
    // The order a script has when nothing uses what comes after it: routines declared early and
    // defined late, so that routines and what they read may use each other.
    const QList<TScriptPiece> functions = objects.FunctionPieces();
    const QList<TScriptPiece> procedures = objects.ProcedurePieces();
    add(grants.RolePieces());
    add(objects.CollationPieces());
    add(objects.BlobFilterPieces());
    for (const TScriptPiece& f : functions)
        if (!f.Psql) pieces += f;  // the external ones
    add(functions, TPiecePart::Declaration);
    add(objects.GeneratorPieces());
    add(objects.ExceptionPieces());
    add(tables.DomainPieces());
    add(tables.TablePieces());
    add(tables.IndexPieces());
    add(tables.ForeignKeyPieces());
    add(procedures, TPiecePart::Declaration);
    add(objects.ViewPieces());
    add(tables.CheckPieces());
    add(procedures, TPiecePart::Definition);
    // The PSQL function bodies come after the procedure bodies, again without a step.
    for (const TScriptPiece& f : functions)
        if (f.Psql && f.Part == TPiecePart::Definition) pieces += f;
    add(objects.TriggerPieces());
    // Grants and descriptions are built from the pieces gathered so far, so they cover only
    // objects already listed.
    add(grants.GrantPieces(pieces));
    add(TPxoExtractComments(C).CommentPieces(pieces));
    QList<TScriptPiece> ordered;
    ordered.reserve(pieces.size());
    // ScriptOrder returns indices into pieces; ordered holds the pieces at those indices, in that
    // order.
    for (const int at : ScriptOrder(pieces)) ordered += pieces.at(at);
    return ordered;
}

QList<TScriptPiece> TPxoExtract::ScriptPieces() {
    CheckComponents();
    TOwnTransaction own(*FTransaction);
    QList<TScriptPiece> pieces;
    {
        // The writers' output goes to this list instead of FMetaData, which is why Items is left
        // unchanged.
        TStringList scratch;  // the writers' output, taken piece by piece
        TPxoExtractContext C(*FDatabase, *FTransaction, *FDatabaseInfo, scratch, true);
        pieces = DatabasePieces(C);
    }
    own.Commit();
    return pieces;
}

QStringList TPxoExtract::PackageNames() {
    return InTransaction([&](TPxoExtractContext& C) { return PackageNames(C); });
}

QStringList TPxoExtract::DefinitionLines(TExtractObjectTypes Kind, const QString& Name) {
    return InTransaction([&](TPxoExtractContext& C) { return TPxoExtractTables(C).DefinitionLines(Kind, Name); });
}

QStringList TPxoExtract::PackageNames(TPxoExtractContext& C) {
    QStringList names;
    // Below ODS 12 the query is not run and the list is empty.
    if (C.ODSMajorVersion() < 12) return names;
    auto q = C.Query(kPackages);
    for (q->ExecQuery(); !q->Eof(); q->Next()) names += q->Trimmed("RDB$PACKAGE_NAME");
    return names;
}

QString TPxoExtract::GetCharacterSets(int CharSetId, int Collation, bool CollateOnly) {
    return InTransaction([&](TPxoExtractContext& C) { return C.GetCharacterSets(CharSetId, Collation, CollateOnly); });
}

QString TPxoExtract::GetFieldType(int FieldType, int FieldSubType, int FieldScale, int FieldSize, int FieldPrec,
                                  int /*FieldLength*/) {
    // Needs no connection or transaction: the type is worked out from the numbers alone, and ", "
    // separates precision from scale.
    const TPxoDataType type = DataTypeFromCatalog({.FieldType = FieldType,
                                                   .SubType = FieldSubType,
                                                   .Length = FieldSize,
                                                   .Precision = FieldPrec,
                                                   .Scale = FieldScale});
    return DataTypeText(type, {.ScaleSeparator = ", "});
}

QString TPxoExtract::GetArrayField(const QString& FieldName) {
    return InTransaction([&](TPxoExtractContext& C) { return TPxoExtractTables(C).GetArrayField(FieldName); });
}

QString TPxoExtract::GetArrayField(const QString& FieldName, const QString& TableName) {
    return InTransaction(
        [&](TPxoExtractContext& C) { return TPxoExtractTables(C).GetArrayField(FieldName, TableName); });
}
