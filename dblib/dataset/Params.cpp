#include "Params.h"

void TParam::Set(TFieldType type, const QVariant& value) {
    FDataType = type;
    FValue = value;
    FBound = true;
}

void TParam::Clear() {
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
                break;
        }
    }
    Set(type, value);
}

TParam* TParams::FindParam(const QString& name) const {
    for (const auto& p : FItems)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const {
    TParam* p = FindParam(name);
    if (!p) DatabaseError(QString("Parameter '%1' not found").arg(name));
    return *p;
}

TParam& TParams::CreateParam(const QString& name) {
    FItems.push_back(std::make_unique<TParam>(name));
    return *FItems.back();
}

void TParams::AssignValues(const TParams& source) {
    for (const auto& p : FItems) {
        const TParam* s = source.FindParam(p->Name());
        if (!s) continue;
        p->AssignValue(*s);
    }
}

QStringList TParams::ParseSQL(const QString& sql, QString* parsed) {
    QStringList names;
    QString out;
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const int end = static_cast<int>(sql.indexOf(c, i + 1));
            const int stop = end < 0 ? n - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = static_cast<int>(sql.indexOf("*/", i + 2));
            const int stop = end < 0 ? n - 1 : end + 1;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == ':' && i + 1 < n) {
            QString name;
            int j = i + 1;
            if (sql[j] == '"') {
                const int end = static_cast<int>(sql.indexOf('"', j + 1));
                name = sql.mid(j + 1, (end < 0 ? n : end) - j - 1);
                j = end < 0 ? n : end + 1;
            } else {
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$') && sql[j].unicode() < 128)
                    name += sql[j++];
            }
            if (name.isEmpty()) {
                out += c;
                continue;
            }
            if (!names.contains(name, Qt::CaseInsensitive)) names << name;
            out += '?';
            i = j - 1;
        } else {
            out += c;
        }
    }
    if (parsed) *parsed = out;
    return names;
}
