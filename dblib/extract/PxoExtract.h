// dblib/extract/PxoExtract.h — the DDL extractor: turns the system tables of the connected database into
// the statements that create its objects, one kind, one object or the whole database at a time.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "PxoExtractScript.h"
#include "PxoExtractTypes.h"
#include "StringList.h"

class TPxoDatabase;
class TPxoDatabaseInfo;
class TPxoExtractContext;
class TPxoTransaction;

class TPxoExtract : public QObject {
    Q_OBJECT
public:
    // An owner that is a connection becomes Database; one that is a transaction becomes Transaction.
    explicit TPxoExtract(QObject* AOwner = nullptr);
    ~TPxoExtract() override;

    TPxoDatabase* Database() const { return FDatabase; }
    // Without a transaction, the connection's default transaction becomes Transaction.
    void SetDatabase(TPxoDatabase* Value);
    TPxoTransaction* Transaction() const { return FTransaction; }
    // Without a connection, the transaction's default database becomes Database.
    void SetTransaction(TPxoTransaction* Value);
    TPxoDatabaseInfo& DatabaseInfo() const { return *FDatabaseInfo; }
    // The output of the last extraction: one entry per statement piece; an entry may hold line
    // breaks, and Items().Text() is the script.
    const TStringList& Items() const { return FMetaData; }
    bool ShowSystem() const { return FShowSystem; }
    void SetShowSystem(bool Value) { FShowSystem = Value; }

    // Replaces Items with the DDL of the kind: the object ObjectName, or all of the kind when the
    // name is empty, with the extras of ExtractTypes. An object's descriptions (COMMENT ON) follow
    // it, and a trigger's privileges; etGrant adds what is granted to users and roles on a named
    // table, view, procedure, function, sequence or exception (and a named role's members), and
    // what is granted to a named view, procedure or function. A transaction the call starts is ended by it,
    // committed or, on failure, rolled back; eoDatabase also opens a closed connection for the
    // call. The whole database is written in pieces, each after what it uses (ScriptPieces), after
    // a note naming the packages it leaves out. Client error 24 or 25 without a connection or
    // transaction; server errors propagate with what was written so far in Items.
    void ExtractObject(TExtractObjectTypes ObjectType, const QString& ObjectName = QString(),
                       TExtractTypes ExtractTypes = {});

    // Every piece of the whole database's script, in the order it runs: roles, collations,
    // filters, functions, sequences, exceptions, domains, tables, indices, keys, procedures, views,
    // checks, the routines' bodies, triggers, grants and descriptions, each moved before the first
    // piece that needs it. Items is not changed. OnStep runs after each kind.
    QList<TScriptPiece> ScriptPieces();
    // Runs between the kinds of a whole database's extraction (a window's events, its stop): what
    // it raises ends the extraction, its own transaction rolled back, and passes on.
    std::function<void()> OnStep;
    // The database's packages, which are neither shown nor extracted; none before Firebird 3.
    QStringList PackageNames();
    // The statements that make one index (none for a key's), check constraint or foreign key
    // (eoIndexes, eoChecks, eoForeign) by its own name, as the script writes them: no heading, no
    // descriptions; none when there is no such object. Items is not changed.
    QStringList DefinitionLines(TExtractObjectTypes Kind, const QString& Name);

    // " CHARACTER SET x", " COLLATE y", both, or "" (see the rules of each caller).
    QString GetCharacterSets(int CharSetId, int Collation, bool CollateOnly);
    // The type text of a column described by numbers; FieldLength is not read.
    QString GetFieldType(int FieldType, int FieldSubType, int FieldScale, int FieldSize, int FieldPrec,
                         int FieldLength);
    // "[lower:upper,...]" of a domain, or of a table's column.
    QString GetArrayField(const QString& FieldName);
    QString GetArrayField(const QString& FieldName, const QString& TableName);
    static QString GetPiece(const QString& Value, int Piece, QChar Delimiter) {
        return ::GetPiece(Value, Piece, Delimiter);
    }

private:
    void CheckComponents() const;
    void ExtractDatabaseDDL(TPxoExtractContext& C);
    QList<TScriptPiece> DatabasePieces(TPxoExtractContext& C);
    QStringList PackageNames(TPxoExtractContext& C);
    void WriteObject(TPxoExtractContext& C, TExtractObjectTypes ObjectType, const QString& ObjectName,
                     TExtractTypes ExtractTypes);
    template <typename Work>
    auto InTransaction(Work work);

    QPointer<TPxoDatabase> FDatabase;
    std::unique_ptr<TPxoDatabaseInfo> FDatabaseInfo;
    TStringList FMetaData;
    bool FShowSystem = false;
    QPointer<TPxoTransaction> FTransaction;
};
