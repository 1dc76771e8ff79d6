#include "PxoExtract.h"

#include "Format.h"
#include "Pxo.h"
#include "PxoCatalogCodes.h"
#include "PxoDatabase.h"
#include "PxoDatabaseInfo.h"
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
    explicit TOwnTransaction(TPxoTransaction& tr) : FTransaction(tr), FStarted(!tr.Active()) {
        if (FStarted) FTransaction.StartTransaction();
    }
    ~TOwnTransaction() {
        if (!FStarted || !FTransaction.Active()) return;
        QuietCleanUp([this] { FTransaction.Rollback(); });  // the error that brought us here is the one to report
    }
    TOwnTransaction(const TOwnTransaction&) = delete;
    TOwnTransaction& operator=(const TOwnTransaction&) = delete;
    // A commit that fails leaves the transaction to the destructor, which rolls it back.
    void Commit() {
        if (!FStarted) return;
        FTransaction.Commit();
        FStarted = false;
    }

private:
    TPxoTransaction& FTransaction;
    bool FStarted;
};

// Opens a closed connection for the whole-database extraction and closes it again afterwards.
class TOwnConnection {
public:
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

}  // namespace

TPxoExtract::TPxoExtract(QObject* AOwner) : QObject(AOwner), FDatabaseInfo(std::make_unique<TPxoDatabaseInfo>()) {
    if (auto* db = qobject_cast<TPxoDatabase*>(AOwner))
        SetDatabase(db);
    else if (auto* tr = qobject_cast<TPxoTransaction*>(AOwner))
        SetTransaction(tr);
}

TPxoExtract::~TPxoExtract() = default;

void TPxoExtract::SetDatabase(TPxoDatabase* Value) {
    if (FDatabase == Value) return;
    FDatabase = Value;
    if (!FTransaction && Value) FTransaction = Value->DefaultTransaction();
    FDatabaseInfo->SetDatabase(Value);
}

void TPxoExtract::SetTransaction(TPxoTransaction* Value) {
    if (FTransaction == Value) return;
    FTransaction = Value;
    if (!FDatabase && Value) SetDatabase(Value->DefaultDatabase());
}

void TPxoExtract::CheckComponents() const {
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
    std::unique_ptr<TOwnConnection> connection;
    if (ObjectType == eoDatabase) connection = std::make_unique<TOwnConnection>(*FDatabase);
    TOwnTransaction own(*FTransaction);
    FMetaData.Clear();
    {
        // Without a name every object of the kind is written: the catalog is then read in bulk.
        TPxoExtractContext C(*FDatabase, *FTransaction, *FDatabaseInfo, FMetaData, ObjectName.isEmpty());
        WriteObject(C, ObjectType, ObjectName, ExtractTypes);
    }
    own.Commit();
}

QStringList TPxoExtract::ExtractObjects(TExtractObjectTypes ObjectType, const QStringList& ObjectNames) {
    CheckComponents();
    TOwnTransaction own(*FTransaction);
    QStringList texts;
    {
        // Many objects of a kind: the rows each asks for are read once for all of them.
        TPxoExtractContext C(*FDatabase, *FTransaction, *FDatabaseInfo, FMetaData, true);
        // The kinds below are written from one pass over the rows of every object; any other name alone.
        TPxoExtractTables tables(C);
        TPxoExtractObjects objects(C);
        QHash<QString, QString> written;
        switch (ObjectType) {
            case eoTable:
                written = tables.TablesDDL(ObjectNames);
                break;
            case eoDomain:
                written = tables.DomainsDDL(ObjectNames);
                break;
            case eoProcedure:
                written = objects.ProceduresDDL(ObjectNames);
                break;
            case eoTrigger:
                written = objects.TriggersDDL(ObjectNames);
                break;
            case eoGenerator:
                written = objects.GeneratorsDDL(ObjectNames);
                break;
            case eoView:
                written = objects.ViewsDDL(ObjectNames);
                break;
            case eoException:
                written = objects.ExceptionsDDL(ObjectNames);
                break;
            default:
                break;
        }
        for (const QString& name : ObjectNames) {
            if (const auto text = written.constFind(name); text != written.constEnd()) {
                texts += *text;
                continue;
            }
            FMetaData.Clear();
            WriteObject(C, ObjectType, name, {});
            texts += FMetaData.Text();
        }
    }
    own.Commit();
    return texts;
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
            break;
        case eoDomain:
            tables.ExtractDomains(ObjectName, narrowed(etDomain));
            break;
        case eoTable:
            if (ObjectName.isEmpty()) {
                tables.ExtractAllTables();
                break;
            }
            if (ExtractTypes.Contains(etDomain)) tables.ExtractDomains(ObjectName, etTable);
            tables.ExtractTableDDL(ObjectName);
            if (ExtractTypes.Contains(etIndex)) tables.ExtractIndexes(ObjectName, etTable);
            if (ExtractTypes.Contains(etForeign)) tables.ExtractForeignKeys(ObjectName, etTable);
            if (ExtractTypes.Contains(etCheck)) tables.ExtractCheckConstraints(ObjectName, etTable);
            if (ExtractTypes.Contains(etTrigger)) objects.ExtractTriggers(ObjectName, etTable);
            if (ExtractTypes.Contains(etGrant)) grants.ExtractObjectGrants(ObjectName, ";");
            if (ExtractTypes.Contains(etData)) tables.ExtractTableData(ObjectName);
            break;
        case eoView:
            objects.ExtractViews(ObjectName);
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
            break;
        case eoRole:
            grants.ExtractRoles(ObjectName);
            break;
        case eoTrigger:
            objects.ExtractTriggers(ObjectName, narrowed(etTrigger));
            break;
        case eoForeign:
            tables.ExtractForeignKeys(ObjectName, narrowed(etForeign));
            break;
        case eoIndexes:
            tables.ExtractIndexes(ObjectName, narrowed(etIndex));
            break;
        case eoChecks:
            tables.ExtractCheckConstraints(ObjectName, narrowed(etCheck));
            break;
        case eoData:
            tables.ExtractTableData(ObjectName);
            break;
    }
}

void TPxoExtract::ExtractDatabaseDDL(TPxoExtractContext& C) {
    TPxoExtractTables tables(C);
    TPxoExtractObjects objects(C);
    TPxoExtractGrants grants(C);
    FMetaData.Add(Format("SET SQL DIALECT %d;", {FDatabase->SQLDialect()}));
    FMetaData.Add("");
    tables.ExtractDatabaseHeader();
    objects.ExtractCollations();
    objects.ExtractBlobFilters("");
    objects.ExtractExternalFunctions("");
    // PSQL functions are declared before anything may call them (checks, computed columns, views,
    // procedures) and defined after the procedures, which they may call.
    objects.ExtractFunctions("", TRoutinePasses::Declaration);
    tables.ExtractDomains("", etDomain);
    tables.ExtractAllTables();
    tables.ExtractIndexes("", etIndex);
    tables.ExtractForeignKeys("", etForeign);
    objects.ExtractGenerators("");
    // Procedures are declared before the views, which may select from them, and defined after the
    // exceptions and views their bodies use.
    objects.ExtractProcedures("", TRoutinePasses::Declaration);
    objects.ExtractViews("");
    tables.ExtractCheckConstraints("", etCheck);
    objects.ExtractExceptions("");
    objects.ExtractProcedures("", TRoutinePasses::Definition);
    objects.ExtractFunctions("", TRoutinePasses::Definition);
    objects.ExtractTriggers("", etTrigger);
    grants.ExtractGrants();
}

QString TPxoExtract::GetCharacterSets(int CharSetId, int Collation, bool CollateOnly) {
    return InTransaction([&](TPxoExtractContext& C) { return C.GetCharacterSets(CharSetId, Collation, CollateOnly); });
}

QString TPxoExtract::GetFieldType(int FieldType, int FieldSubType, int FieldScale, int FieldSize, int FieldPrec,
                                  int /*FieldLength*/) {
    QString typeName;
    if (!FindColumnType(FieldType, typeName)) return QString();
    const bool precise = FDatabaseInfo->ODSMajorVersion() >= 10 &&
                         (FieldType == RdbFieldType::Smallint || FieldType == RdbFieldType::Integer ||
                          FieldType == RdbFieldType::Bigint) &&
                         FDatabaseInfo->DBSQLDialect() >= 3 && FieldPrec != 0;
    QString text = ScaledTypeText(FieldType, typeName, FieldScale, precise, FieldSubType, FieldPrec);
    if ((FieldType == RdbFieldType::Char || FieldType == RdbFieldType::Varchar) && FieldSize != 0)
        text += Format("(%d)", {FieldSize});
    return text;
}

QString TPxoExtract::GetArrayField(const QString& FieldName) {
    return InTransaction([&](TPxoExtractContext& C) { return TPxoExtractTables(C).GetArrayField(FieldName); });
}

QString TPxoExtract::GetArrayField(const QString& FieldName, const QString& TableName) {
    return InTransaction(
        [&](TPxoExtractContext& C) { return TPxoExtractTables(C).GetArrayField(FieldName, TableName); });
}
