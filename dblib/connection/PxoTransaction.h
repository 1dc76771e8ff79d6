// dblib/connection/PxoTransaction.h — one server transaction, possibly spanning several connections.
#pragma once
#include <ibase.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "CustomConnection.h"
#include "PxoIdleTimer.h"
#include "PxoSlotList.h"
#include "StringList.h"

class TPxoBase;
class TPxoDatabase;
struct TPxoClientApi;

enum TTransactionAction { TARollback, TACommit, TARollbackRetaining, TACommitRetaining };

constexpr int TransactionParamCount = 21;
// The transaction parameter block of the lines (empty for no lines). Client error 13 for
// an unsupported name, 115 for an unknown one, 111 for a table name too long for its length byte,
// 38 for a lock_timeout whose value is no number of seconds.
QByteArray BuildTransactionParamBlock(const QStringList& lines);

class TPxoTransaction : public QObject {
    Q_OBJECT
public:
    explicit TPxoTransaction(QObject* AOwner = nullptr);
    ~TPxoTransaction() override;

    bool Active() const { return FHandle != 0; }
    void SetActive(bool Value);
    bool InTransaction() const { return Active(); }
    bool AutoCommit = false;
    TTransactionAction DefaultAction() const { return FDefaultAction; }
    void SetDefaultAction(TTransactionAction Value);
    TPxoDatabase* DefaultDatabase() const { return FDefaultDatabase; }
    void SetDefaultDatabase(TPxoDatabase* Value);
    int IdleTimer() const { return FIdleTimer.Interval(); }
    void SetIdleTimer(int Value) { FIdleTimer.SetInterval(Value); }
    TStringList& Params() { return FParams; }
    void SetParams(const QStringList& Value) { FParams.Assign(Value); }

    TNotifyEvent BeforeCommit, AfterCommit, BeforeCommitRetaining, AfterCommitRetaining, BeforeRollback, AfterRollback,
        BeforeRollBackRetaining, AfterRollBackRetaining, OnStartTransaction, OnEndTransaction, OnIdleTimer;

    isc_tr_handle Handle() const { return FHandle; }
    isc_tr_handle* HandleAddress() { return &FHandle; }
    bool HandleIsShared() const { return FHandleIsShared; }
    TPxoDatabase* Databases(int i) const { return FDatabases.value(i); }
    int DatabaseCount() const;
    TPxoBase* SQLObjects(int i) const { return FSQLObjects.value(i); }
    int SQLObjectCount() const;
    short TPBLength() const { return static_cast<short>(FTPB.size()); }

    void StartTransaction();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    // Ends by DefaultAction unless the transaction was just ended explicitly.
    void ApplyDefaultAction();
    // Ends by DefaultAction; with Force, no server answer raises.
    void EndByDefaultAction(bool Force) { FinishTransaction(FDefaultAction, Force); }

    // Statements run in this transaction that may have changed data (every kind but a plain select,
    // so a select of a procedure that writes is not seen), counted over the object's life and never
    // reset: whoever keeps an earlier count learns whether anyone wrote in it since.
    quint64 Writes() const { return FWrites; }
    void NoteWrite() { ++FWrites; }

    int Call(ISC_STATUS ErrCode, bool RaiseError);
    // The client table of the first connected database's library.
    const TPxoClientApi& Api() const;
    void CheckInTransaction();  // starts an inactive transaction
    void CheckNotInTransaction();
    void CheckDatabasesInList();

    int AddDatabase(TPxoDatabase* DB);
    int FindDatabase(TPxoDatabase* DB) const;
    void RemoveDatabase(int Idx);
    void RemoveDatabases();
    TPxoDatabase* FindDefaultDatabase() const;
    int AddSQLObject(TPxoBase* Obj);
    void RemoveSQLObject(int Idx);

    void BeginLoading() { FLoading = true; }
    void Loaded() { FLoading = false; }

private:
    friend class TPxoDatabase;
    void FinishTransaction(TTransactionAction Action, bool Force);
    void EndTransaction(TTransactionAction Action, bool Force);

    isc_tr_handle FHandle = 0;
    bool FHandleIsShared = false;
    TTransactionAction FDefaultAction = TACommit;
    QPointer<TPxoDatabase> FDefaultDatabase;
    TStringList FParams;
    QByteArray FTPB;
    bool FParamsChanged = true;
    bool FStreamedActive = false;
    bool FLoading = false;
    bool FExplicitEnd = false;
    bool FConstructed = false;
    quint64 FWrites = 0;
    TPxoSlotList<TPxoDatabase> FDatabases;
    TPxoSlotList<TPxoBase> FSQLObjects;
    TPxoIdleTimer FIdleTimer;  // ends the transaction by its default action, forced
};
