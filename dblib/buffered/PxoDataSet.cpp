/*
 * Makes a change to any of the five statements' SQL disconnect the dataset, prepares the dataset
 * before the select's parameters are read, and on open ensures the connection, the transaction and
 * the master's parameters before the base open.
 */
#include "PxoDataSet.h"

TPxoDataSet::TPxoDataSet(QObject* AOwner) : TPxoCustomDataSet(AOwner) {
    for (const auto& s : FStatements) s->OnSQLChanging = [this](QObject*) { DisconnectDataSet(); };
}

TPxoXSQLDA& TPxoDataSet::Params() {
    if (!Prepared()) Prepare();
    return FQSelect->Params();
}

TPxoXSQLVAR& TPxoDataSet::ParamByName(const QString& name) {
    if (!Prepared()) Prepare();
    return FQSelect->ParamByName(name);
}

void TPxoDataSet::InternalOpen() {
    EnsureConnected();
    EnsureTransaction();
    ParamsFromMaster();
    TPxoCustomDataSet::InternalOpen();
}

void TPxoDataSet::SetFiltered(bool value) {
    if (value == Filtered()) return;
    TPxoCustomDataSet::SetFiltered(value);
    if (Active()) {
        Close();
        Open();
    }
}
