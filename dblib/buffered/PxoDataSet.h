// dblib/buffered/PxoDataSet.h — the editable grid dataset: five SQL texts, one per statement (select,
// insert, modify, delete, refresh). A change of any of them closes and unprepares it.
#pragma once
#include "PxoCustomDataSet.h"
#include "PxoSQL.h"

class TPxoDataSet : public TPxoCustomDataSet {
    Q_OBJECT
public:
    explicit TPxoDataSet(QObject* AOwner = nullptr);

    TStringList& SelectSQL() { return FQSelect->SQL(); }
    TStringList& InsertSQL() { return FQInsert->SQL(); }
    TStringList& ModifySQL() { return FQModify->SQL(); }
    TStringList& DeleteSQL() { return FQDelete->SQL(); }
    TStringList& RefreshSQL() { return FQRefresh->SQL(); }
    QStringList GetSelectSQL() const { return FQSelect->SQL().Lines(); }
    void SetSelectSQL(const QStringList& value) { FQSelect->SetSQL(value); }
    void SetInsertSQL(const QStringList& value) { FQInsert->SetSQL(value); }
    void SetModifySQL(const QStringList& value) { FQModify->SetSQL(value); }
    void SetDeleteSQL(const QStringList& value) { FQDelete->SetSQL(value); }
    void SetRefreshSQL(const QStringList& value) { FQRefresh->SetSQL(value); }

    // The select statement's parameters; reading them prepares the dataset.
    TPxoXSQLDA& Params();
    TPxoXSQLVAR& ParamByName(const QString& name);
    bool Prepared() const { return TPxoCustomDataSet::Prepared(); }
    void Prepare() { PrepareStatements(); }
    void UnPrepare() { UnprepareStatements(); }
    // Runs a select text that is not a select (client error 66 for one).
    void ExecSQL() { RunExecSQL(); }
    void BatchInput(TPxoBatchInput& input) { RunBatchInput(input); }
    void BatchOutput(TPxoBatchOutput& output) { RunBatchOutput(output); }
    isc_stmt_handle SelectStmtHandle() const { return FQSelect->Handle(); }
    TPxoSQLTypes StatementType() const { return FQSelect->SQLType(); }
    void SetFiltered(bool value) override;

protected:
    void InternalOpen() override;
};
