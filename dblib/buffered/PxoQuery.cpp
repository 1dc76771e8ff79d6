#include "PxoQuery.h"

#include "PxoDatabase.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "Scoped.h"

TPxoQuery::TPxoQuery(QObject* AOwner) : TPxoCustomDataSet(AOwner) {
    FSQL.OnChange = [this] { QuerySQLChanged(); };
}

TPxoQuery::~TPxoQuery() {
    QuietCleanUp([this] { DisconnectDataSet(); });
}

void TPxoQuery::SetSQL(const QStringList& value) {
    if (SQLText(value) == SQLText(FSQL.Lines())) return;
    DisconnectDataSet();
    FSQL.Assign(value);
}

void TPxoQuery::QuerySQLChanged() {
    DisconnectDataSet();
    FQSelect->SetSQL(FSQL.Lines());
    ParamsFromStatement();
}

void TPxoQuery::SetGenerateParamNames(bool value) {
    if (value == FGenerateParamNames) return;
    DisconnectDataSet();
    FGenerateParamNames = value;
    ParamsFromStatement();
}

// One parameter per name the select statement's own scan finds, in the order the names first
// appear, keeping the values of those of the same name. A text that does not scan has none here:
// preparing it raises the scan's error.
void TPxoQuery::ParamsFromStatement() {
    FQSelect->GenerateParamNames = FGenerateParamNames;
    TParams fresh;
    FText = SQLText(FSQL.Lines());
    if (ParamCheck) {
        try {
            // Named as the statement names them (":y" and ":Y" are one parameter Y), so each value
            // finds its place there by its exact name.
            const TPxoParamScan& scan = FQSelect->ParamScan();
            for (const QString& written : scan.Names) {
                const QString name = NormalizeIdentifier(FQSelect->SQLDialect(), written);
                if (!fresh.FindParam(name)) fresh.CreateParam(name);
            }
            FText = scan.ProcessedSQL;
        } catch (const EPxoClientError&) {
        }
    }
    fresh.AssignValues(FParams);
    FParams = std::move(fresh);
}

void TPxoQuery::SetQueryPrepared(bool value) {
    if (IsCursorOpen()) RaiseClientError(33);
    if (value == FPrepared) return;
    if (value) {
        if (FText.size() < 2) RaiseClientError(65);
        PrepareQueryStatements();
    } else {
        UnprepareStatements();
    }
    FPrepared = value;
}

void TPxoQuery::PrepareQueryStatements() {
    FQSelect->GenerateParamNames = FGenerateParamNames;
    PrepareStatements();
}

void TPxoQuery::DisconnectDataSet() {
    Close();
    SetQueryPrepared(false);
}

void TPxoQuery::InternalOpen() {
    EnsureConnected();
    EnsureTransaction();
    SetQueryPrepared(true);
    ParamsFromCursor();
    CopyParamsToStatement();
    TPxoCustomDataSet::InternalOpen();
}

void TPxoQuery::ExecSQL() {
    CheckInactive();
    if (FSQL.Count() == 0) RaiseClientError(65);
    EnsureConnected();
    const bool started = EnsureTransaction();
#ifndef NDEBUG
    if (started) qWarning("TPxoQuery::ExecSQL: the transaction was inactive; it ends by its default action");
#endif
    try {
        SetQueryPrepared(true);
        ParamsFromCursor();
        CopyParamsToStatement();
        RunExecSQL();
    } catch (...) {
        if (started) EndOwnTransaction();
        throw;
    }
    if (started) EndOwnTransaction();
}

int TPxoQuery::RowsAffected() {
    return FPrepared ? FQSelect->RowsAffected() : -1;
}

// Parameters without a value of their own take the master's field of their name; without a
// master every parameter needs a value.
void TPxoQuery::ParamsFromCursor() {
    TDataSet* master = GetDataSource() ? GetDataSource()->DataSet() : nullptr;
    if (!master) {
        RequireBoundParams();
        return;
    }
    for (int i = 0; i < FParams.Count(); ++i) {
        TParam& p = FParams[i];
        if (p.Bound()) continue;
        p.SetValue(master->FieldByName(p.Name())->AsVariant());
        p.SetBound(false);
    }
}

void TPxoQuery::RequireBoundParams() {
    for (int i = 0; i < FParams.Count(); ++i)
        if (!FParams[i].Bound()) RaiseClientError(67);
}

// Each parameter goes to the statement's parameters of its name (a name used twice in the text
// gets its value in both places); a statement parameter left without one is client error 67.
void TPxoQuery::CopyParamsToStatement() {
    TPxoXSQLDA& params = FQSelect->Params();
    ForgetParamValues(params);
    for (int i = 0; i < FParams.Count(); ++i) {
        const TParam& p = FParams[i];
        TPxoXSQLVAR* v = params.FindByName(p.Name());
        if (!v) continue;
        if (p.IsNull()) {
            v->SetIsNull(true);
            continue;
        }
        const QVariant value = p.Value();
        switch (p.DataType()) {
            case ftString:
            case ftMemo:
                v->SetAsString(value.toString());
                break;
            case ftSmallint:
            case ftWord:
            case ftBoolean:
                v->SetAsShort(static_cast<short>(value.toInt()));
                break;
            case ftInteger:
                v->SetAsInteger(value.toInt());
                break;
            case ftFloat:
                v->SetAsDouble(value.toDouble());
                break;
            case ftCurrency:
            case ftBCD:
                v->SetAsCurrency(value.typeId() == qMetaTypeId<Currency>()
                                     ? value.value<Currency>()
                                     : Currency::FromRaw(std::llround(value.toDouble() * 10000)));
                break;
            case ftDate:
                v->SetAsDate(TDateTime(value.toDate()));
                break;
            case ftTime:
                v->SetAsTime(TDateTime::FromTime(value.toTime()));
                break;
            case ftDateTime:
                v->SetAsDateTime(value.typeId() == qMetaTypeId<TDateTime>()
                                     ? value.value<TDateTime>()
                                     : TDateTime::FromDateTime(value.toDateTime()));
                break;
            case ftBytes:
            case ftBlob:
                v->SetAsBytes(value.toByteArray());
                break;
            default:
                RaiseClientError(4);  // a large integer among them
        }
    }
    RequireParamValues(params);
}

void TPxoQuery::GetDetailLinkFields(QList<TField*>& masterFields, QList<TField*>& detailFields) {
    masterFields.clear();
    detailFields.clear();
    TDataSet* master = GetDataSource() ? GetDataSource()->DataSet() : nullptr;
    if (!master) return;
    for (int i = 0; i < FParams.Count(); ++i) {
        TField* m = master->FindField(FParams[i].Name());
        if (!m) continue;
        masterFields << m;
        if (TField* d = FindField(FParams[i].Name())) detailFields << d;
    }
}

void TPxoQuery::SetFiltered(bool value) {
    if (value == Filtered()) return;
    TPxoCustomDataSet::SetFiltered(value);
    if (Active()) {
        Close();
        Open();
    }
}
