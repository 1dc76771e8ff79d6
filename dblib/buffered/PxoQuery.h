// dblib/buffered/PxoQuery.h — a dataset over one SQL text with a parameter list of its own: the SQL
// console's results, the catalog lists and every run-time query of the program.
#pragma once
#include "Params.h"
#include "PxoCustomDataSet.h"
#include "PxoSQL.h"

class TPxoQuery : public TPxoCustomDataSet {
    Q_OBJECT
public:
    explicit TPxoQuery(QObject* AOwner = nullptr);
    ~TPxoQuery() override;

    // Every change of the lines closes and unprepares the query and parses its parameters.
    TStringList& SQL() { return FSQL; }
    // An equal text changes nothing: an open query stays open.
    void SetSQL(const QStringList& value);
    TParams& Params() { return FParams; }
    // Values are taken over by name.
    void SetParams(const TParams& value) { FParams.AssignValues(value); }
    TParam& ParamByName(const QString& name) { return FParams.ParamByName(name); }
    int ParamCount() const { return FParams.Count(); }
    QString Text() const { return FText; }  // the SQL as parsed, parameters written as "?"
    bool Prepared() const { return FPrepared; }
    // Client error 33 while open; 65 for a text shorter than two characters.
    void SetPrepared(bool value) { SetQueryPrepared(value); }
    void Prepare() { SetQueryPrepared(true); }
    void UnPrepare() { SetQueryPrepared(false); }
    // "?" and ":" without a name become parameters PxoParam0, PxoParam1, ...; a change closes and
    // unprepares the query, as the statement changes.
    bool GenerateParamNames() const { return FGenerateParamNames; }
    void SetGenerateParamNames(bool value);

    int RowsAffected();
    TPxoSQLTypes StatementType() const { return FQSelect->SQLType(); }
    isc_stmt_handle StmtHandle() const { return FQSelect->Handle(); }

    // Runs a statement that is not a select (client error 66 for one). A transaction it had to
    // start is ended by its default action afterwards. Neither this nor Open runs while a
    // parameter has no value (client error 67).
    void ExecSQL();
    void BatchInput(TPxoBatchInput& input) { RunBatchInput(input); }
    void BatchOutput(TPxoBatchOutput& output) { RunBatchOutput(output); }
    // The master fields the parameters name, and this query's fields of the same names.
    void GetDetailLinkFields(QList<TField*>& masterFields, QList<TField*>& detailFields);
    void SetFiltered(bool value) override;

protected:
    void InternalOpen() override;
    void DisconnectDataSet() override;

private:
    void QuerySQLChanged();
    void ParamsFromStatement();
    void SetQueryPrepared(bool value);
    void PrepareQueryStatements();
    void ParamsFromCursor();
    void RequireBoundParams();
    void CopyParamsToStatement();

    TStringList FSQL;
    TParams FParams;
    QString FText;
    bool FPrepared = false;
    bool FGenerateParamNames = false;
};
