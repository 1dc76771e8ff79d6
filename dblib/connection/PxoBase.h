// dblib/connection/PxoBase.h — the link that ties a statement, blob stream or dataset to one
// connection and one transaction, and receives their notices.
#pragma once
#include <ibase.h>

#include <QObject>
#include <functional>

class TPxoDatabase;
class TPxoTransaction;
struct TPxoClientApi;
class TextCodec;

class TPxoBase {
public:
    using TLinkEvent = std::function<void(TPxoBase* Sender)>;

    explicit TPxoBase(QObject* AOwner);
    virtual ~TPxoBase();  // leaves its database and transaction; never throws
    TPxoBase(const TPxoBase&) = delete;
    TPxoBase& operator=(const TPxoBase&) = delete;

    QObject* Owner() const { return FOwner; }
    TPxoDatabase* Database() const { return FDatabase; }
    TPxoTransaction* Transaction() const { return FTransaction; }
    isc_db_handle* DBHandle() { return GetDBHandle(); }
    isc_tr_handle* TRHandle() { return GetTRHandle(); }
    // The client table of the linked database's library (CheckDatabase first).
    const TPxoClientApi& Api();
    // The linked database's text codec (CheckDatabase first).
    const TextCodec& Codec();

    TLinkEvent AfterDatabaseDisconnect;
    TLinkEvent AfterTransactionEnd;
    TLinkEvent BeforeDatabaseDisconnect;
    TLinkEvent BeforeTransactionEnd;
    TLinkEvent OnDatabaseFree;
    TLinkEvent OnTransactionFree;

    virtual void NotifyAfterDatabaseDisconnect();
    virtual void NotifyAfterTransactionEnd();
    virtual void NotifyBeforeDatabaseDisconnect();
    virtual void NotifyBeforeTransactionEnd();
    virtual void NotifyDatabaseFree();
    virtual void NotifyTransactionFree();
    virtual isc_db_handle* GetDBHandle();
    virtual isc_tr_handle* GetTRHandle();
    virtual void SetDatabase(TPxoDatabase* Value);
    virtual void SetTransaction(TPxoTransaction* Value);
    virtual void CheckDatabase();     // client error 24 without a database, 15 when it is closed
    virtual void CheckTransaction();  // client error 25 without a transaction; starts an inactive one

private:
    friend class TPxoDatabase;
    friend class TPxoTransaction;

    QObject* FOwner;
    TPxoDatabase* FDatabase = nullptr;
    TPxoTransaction* FTransaction = nullptr;
    int FIndexInDatabase = -1;
    int FIndexInTransaction = -1;
};
