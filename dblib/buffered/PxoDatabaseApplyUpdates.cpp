// The connection's application of the cached updates of several datasets in one transaction.
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoTransaction.h"

void TPxoDatabase::ApplyUpdates(const QList<TPxoCustomDataSet*>& DataSets) {
    TPxoTransaction* transaction = nullptr;
    for (TPxoCustomDataSet* ds : DataSets) {
        if (ds->Database() != this) RaiseClientError(22);
        if (!ds->Transaction() || (transaction && ds->Transaction() != transaction)) RaiseClientError(23);
        transaction = ds->Transaction();
    }
    if (!transaction) return;
    transaction->CheckInTransaction();
    for (TPxoCustomDataSet* ds : DataSets) ds->ApplyUpdates();
    transaction->CommitRetaining();
}
