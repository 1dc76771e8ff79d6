/*
 * Each parameter holds a declared type, a variant value and a bound flag. Each typed setter goes
 * through Set, which writes all three, so any assignment marks the parameter bound. SetValue
 * derives the type from the variant's metatype before calling Set. TParams owns its parameters in
 * creation order and finds them by name with SameName.
 */
#include "Params.h"

#include "PxoUtils.h"

void TParam::Set(TFieldType type, const QVariant& value) {
    FDataType = type;
    FValue = value;
    FBound = true;
}

void TParam::Clear() {
    // The type is kept and the parameter still counts as bound: clearing sets an explicit null
    // rather than leaving it unset.
    FValue = QVariant();
    FBound = true;
}

void TParam::AssignValue(const TParam& source) {
    FDataType = source.FDataType;
    FValue = source.FValue;
    FBound = source.FBound;
}

void TParam::SetValue(const QVariant& value) {
    const int id = value.typeId();
    TFieldType type = FDataType;
    // qMetaTypeId is a function call, not a constant expression, so these two types are compared
    // before the switch.
    if (id == qMetaTypeId<Currency>()) {
        type = ftCurrency;
    } else if (id == qMetaTypeId<TDateTime>()) {
        type = ftDateTime;
    } else {
        switch (id) {
            case QMetaType::Int:
            case QMetaType::Short:
                type = ftInteger;
                break;
            case QMetaType::LongLong:
                type = ftLargeint;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = ftFloat;
                break;
            case QMetaType::Bool:
                type = ftBoolean;
                break;
            case QMetaType::QString:
                type = ftString;
                break;
            case QMetaType::QDate:
                type = ftDate;
                break;
            case QMetaType::QTime:
                type = ftTime;
                break;
            case QMetaType::QDateTime:
                type = ftDateTime;
                break;
            case QMetaType::QByteArray:
                type = ftBytes;
                break;
            default:
                // Other variants, such as a null QVariant or an unsigned int, keep the type the
                // parameter already had.
                break;
        }
    }
    Set(type, value);
}

TParam* TParams::FindParam(const QString& name) const {
    for (const auto& p : FItems)
        if (SameName(p->Name(), name)) return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const {
    TParam* p = FindParam(name);
    if (!p) DatabaseError(QString("Parameter '%1' not found").arg(name));
    return *p;
}

// Duplicate names are not rejected; FindParam would return the earlier one.
TParam& TParams::CreateParam(const QString& name) {
    FItems.push_back(std::make_unique<TParam>(name));
    return *FItems.back();
}

void TParams::AssignValues(const TParams& source) {
    for (const auto& p : FItems) {
        const TParam* s = source.FindParam(p->Name());
        // Parameters without a namesake in source keep their values; names found only in source
        // are ignored.
        if (!s) continue;
        p->AssignValue(*s);
    }
}
