/*
 * Keeps a link registered in one database's list and one transaction's list. It stores the index
 * each list returned so it can later unregister. Setting either side fills the other side from
 * that side's default, when it is empty. Notices forward to optional callbacks. The free notices
 * drop the links, and the handle and API accessors check first.
 */
#include "PxoBase.h"

#include "Pxo.h"
#include "PxoDatabase.h"
#include "PxoTransaction.h"
#include "Scoped.h"

TPxoBase::TPxoBase(QObject* AOwner) : FOwner(AOwner) {}

TPxoBase::~TPxoBase() {
    // The database is left first, then the transaction, each in its own QuietCleanUp call.
    QuietCleanUp([this] { SetDatabase(nullptr); });
    QuietCleanUp([this] { SetTransaction(nullptr); });
}

const TPxoClientApi& TPxoBase::Api() {
    CheckDatabase();
    return FDatabase->Api();
}

const TextCodec& TPxoBase::Codec() {
    CheckDatabase();
    return FDatabase->Codec();
}

void TPxoBase::NotifyAfterDatabaseDisconnect() {
    if (AfterDatabaseDisconnect) AfterDatabaseDisconnect(this);
}

void TPxoBase::NotifyAfterTransactionEnd() {
    if (AfterTransactionEnd) AfterTransactionEnd(this);
}

void TPxoBase::NotifyBeforeDatabaseDisconnect() {
    if (BeforeDatabaseDisconnect) BeforeDatabaseDisconnect(this);
}

void TPxoBase::NotifyBeforeTransactionEnd() {
    if (BeforeTransactionEnd) BeforeTransactionEnd(this);
}

void TPxoBase::NotifyDatabaseFree() {
    if (OnDatabaseFree) OnDatabaseFree(this);
    // The callback runs while both pointers are still set. Then each side is left, the database
    // side through its UnlinkObject.
    SetDatabase(nullptr);
    SetTransaction(nullptr);
}

void TPxoBase::NotifyTransactionFree() {
    if (OnTransactionFree) OnTransactionFree(this);
    // The transaction empties its own list; only forget it here.
    FTransaction = nullptr;
    FIndexInTransaction = -1;
}

isc_db_handle* TPxoBase::GetDBHandle() {
    CheckDatabase();
    return FDatabase->HandleAddress();
}

isc_tr_handle* TPxoBase::GetTRHandle() {
    CheckTransaction();
    return FTransaction->HandleAddress();
}

void TPxoBase::SetDatabase(TPxoDatabase* Value) {
    // UnlinkObject clears FDatabase and the stored index on this object. Setting the same database
    // again unlinks it and relinks it at a new index.
    if (FDatabase) FDatabase->UnlinkObject(FIndexInDatabase);
    FDatabase = Value;
    if (FDatabase) {
        FIndexInDatabase = FDatabase->LinkObject(this);
        // SetTransaction then finds FDatabase already set, so it does not call back here; the
        // mutual calls stop after one round.
        if (!FTransaction) SetTransaction(FDatabase->FindDefaultTransaction());
    }
}

void TPxoBase::SetTransaction(TPxoTransaction* Value) {
    if (FTransaction) FTransaction->RemoveSQLObject(FIndexInTransaction);
    FTransaction = Value;
    // The index is reset before adding, so passing null leaves no stale index behind.
    FIndexInTransaction = -1;
    if (FTransaction) {
        FIndexInTransaction = FTransaction->AddSQLObject(this);
        // This mirrors SetDatabase: with FTransaction set, the call back into SetTransaction is
        // skipped.
        if (!FDatabase) SetDatabase(FTransaction->FindDefaultDatabase());
    }
}

void TPxoBase::CheckDatabase() {
    if (!FDatabase) RaiseClientError(24);
    FDatabase->CheckActive();
}

void TPxoBase::CheckTransaction() {
    if (!FTransaction) RaiseClientError(25);
    FTransaction->CheckInTransaction();
}
