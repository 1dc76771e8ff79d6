// dblib/connection/PxoDatabase.h — one attachment to one database through the client library.
#pragma once
#include <ibase.h>
#include <map>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <memory>

#include "CustomConnection.h"
#include "Pxo.h"
#include "PxoIdleTimer.h"
#include "PxoIntf.h"
#include "PxoLoginDialog.h"
#include "PxoSlotList.h"
#include "PxoTransaction.h"
#include "Scoped.h"
#include "StringList.h"

class TPxoBase;
class TPxoDatabase;
class TPxoTransaction;
class TextCodec;

using TPxoDatabaseLoginEvent = std::function<void(TPxoDatabase* Database, TStringList& LoginParams)>;
using TPxoChangeLibraryEvent = std::function<void(TPxoClientLib& PxoClientLib, bool& AbortChange)>;

constexpr int DatabaseParamCount = 70;
// The name of parameter code idx (1..70) without the "isc_dpb_" prefix.
QString DatabaseParamName(int idx);
// The database parameter block of name=value lines (text values in UTF-8, the user name as
// LoginUserName writes it). Client error 11 for an unsupported name, 114 for an unknown one, 111
// for a text value longer than the block's length byte allows (EPxoLoginValueError, in the
// program's words, for a user name or password the server cannot take), 38 for a number that does
// not read.
QByteArray BuildDatabaseParamBlock(const QStringList& lines);
// The value the block carries for a parameter name (lower case, without the prefix): the text
// after "=" of the last line whose name resolves to it, as the server reads the block; empty
// when no line does.
QString DatabaseParamValue(const QStringList& lines, const QString& name);

class TPxoDatabase : public TCustomConnection {
    Q_OBJECT
public:
    explicit TPxoDatabase(QObject* AOwner = nullptr);
    ~TPxoDatabase() override;

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);
    TStringList& Params() { return FParams; }
    void SetParams(const QStringList& Value) { FParams.Assign(Value); }
    QString LibraryName() const { return FLibraryName; }
    void SetLibraryName(const QString& Value);
    TPxoClientLib ClientLib() const { return FClientLib; }
    void SetClientLib(TPxoClientLib Value);
    int SQLDialect() const { return FSQLDialect; }
    void SetSQLDialect(int Value);
    int DBSQLDialect() const { return FDBSQLDialect; }
    // The ODS major version of the attached database, read once per attachment (with its dialect
    // when connecting); 0 while not connected.
    int ODSMajorVersion();

    // What the catalog says of a table's columns (computed, with a default, identity), kept once a
    // dataset has read it and while the catalog stands unchanged for this connection: a change of
    // metadata takes effect when the transaction that made it ends, so the end of any transaction
    // on the connection (retaining or not) forgets what is kept, and so do connecting and
    // disconnecting. Keyed by table, then by column, as the catalog stores their names.
    struct TColumnFacts {
        bool Computed = false;
        bool Default = false;
        bool Identity = false;  // filled by the server like a default
    };
    using TTableColumnFacts = std::map<QString, TColumnFacts>;
    std::map<QString, TTableColumnFacts>& KeptColumnFacts() { return FColumnFacts; }
    void ForgetCatalogFacts() { FColumnFacts.clear(); }
    TPxoTransaction* DefaultTransaction() const { return FDefaultTransaction; }
    void SetDefaultTransaction(TPxoTransaction* Value);
    int IdleTimer() const { return FIdleTimer.Interval(); }
    void SetIdleTimer(int Value) { FIdleTimer.SetInterval(Value); }
    bool AllowStreamedConnected = true;
    TTraceFlags TraceFlags = 0;

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect, OnIdleTimer, OnDialectDowngradeWarning;
    TPxoDatabaseLoginEvent OnLogin;
    TPxoChangeLibraryEvent OnClientLibChange;

    isc_db_handle Handle() const { return FHandle; }
    isc_db_handle* HandleAddress() { return &FHandle; }
    bool HandleIsShared() const { return FHandleIsShared; }
    void SetHandle(isc_db_handle Value);
    TPxoTransaction* InternalTransaction() const { return FInternalTransaction.get(); }
    TPxoBase* SQLObjects(int i) const { return FSQLObjects.value(i); }
    int SQLObjectCount() const;
    TPxoTransaction* Transactions(int i) const { return FTransactions.value(i); }
    int TransactionCount() const;
    QString DBParamByDPB(int Idx) const;
    void SetDBParamByDPB(int Idx, const QString& Value);

    // The client table of the library this connection attached with (client error 1 when
    // none is loaded and it is not attached).
    const TPxoClientApi& Api() const;
    // Text codec of the connection's lc_ctype.
    const TextCodec& Codec() const { return *FCodec; }

    void ForceClose();
    int Call(ISC_STATUS ErrCode, bool RaiseError);
    void CheckActive();
    void CheckInactive();
    void CheckDatabaseName();
    void CreateDatabase();
    void DropDatabase();
    void CloseDataSets();

    // Catalog lists and checks, read on the internal transaction or by information requests.
    void GetTableNames(TStringList& List, bool SystemTables);
    void GetFieldNames(const QString& TableName, TStringList& List);  // client error 75 without a name
    bool TestConnected();  // false, and closed by force, when the server no longer answers
    bool IsReadOnly();
    // Applies each dataset's cached updates in their one transaction, then commits retaining.
    void ApplyUpdates(const QList<class TPxoCustomDataSet*>& DataSets);  // client errors 22 and 23

    int AddTransaction(TPxoTransaction* TR);
    int FindTransaction(TPxoTransaction* TR) const;
    void RemoveTransaction(int Idx);
    void RemoveTransactions();
    TPxoTransaction* FindDefaultTransaction() const;
    int LinkObject(TPxoBase* Obj);
    void UnlinkObject(int Idx);
    int IndexOfDBConst(const QString& Name) const;

    void Loaded() override;

protected:
    void DoConnect() override;
    void DoDisconnect() override;
    bool GetConnected() const override { return FHandle != 0; }

private:
    void CloseConnection(bool Force);
    bool PromptLogin();
    void SeparatePassword();
    void ReadDialect();

    QString FDatabaseName;
    TStringList FParams;
    QString FLibraryName;
    TPxoClientLib FClientLib = TPxoClientLib::clAutoDetect;
    int FSQLDialect = 3;
    int FDBSQLDialect = 3;
    int FODSMajorVersion = 0;
    std::map<QString, TTableColumnFacts> FColumnFacts;
    QPointer<TPxoTransaction> FDefaultTransaction;

    isc_db_handle FHandle = 0;
    bool FHandleIsShared = false;
    std::shared_ptr<TPxoClientLibrary> FLibrary;  // the library the handle belongs to
    std::shared_ptr<const TextCodec> FCodec;
    QByteArray FDPB;
    bool FParamsChanged = true;
    QString FHiddenPassword;
    bool FConstructed = false;

    TPxoSlotList<TPxoTransaction> FTransactions;
    TPxoSlotList<TPxoBase> FSQLObjects;
    std::unique_ptr<TPxoTransaction> FInternalTransaction;
    TPxoIdleTimer FIdleTimer;  // closes the connection by force

    friend class TPxoTransaction;
};
