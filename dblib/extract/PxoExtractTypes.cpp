#include "PxoExtractTypes.h"

#include <QStringList>

#include "PxoCatalogCodes.h"
#include "PxoDataType.h"
#include "PxoSQLScanner.h"

bool FindColumnType(int sqlType, QString& typeName) {
    typeName = TypeKeyword(DataTypeFromCatalog({.FieldType = sqlType}).Kind);
    return !typeName.isEmpty();
}

QStringList PrivilegeList(int bits) {
    QStringList list;
    for (const TPrivTypes& p : PrivTypes)
        if ((bits & p.PrivFlag) != 0) list += QString::fromLatin1(p.PrivString);
    return list;
}

QString BlobSubTypeText(int subType) {
    return BlobSubTypeName(subType);
}

QString TriggerTypeText(qint64 triggerType) {
    if ((triggerType & DdlTriggerKindMask) == DdlTriggerFlag) {
        const QString moment = (triggerType & 1) != 0 ? "AFTER " : "BEFORE ";
        QStringList events;
        bool every = true;
        for (const TDdlEvent& e : DdlEvents) {
            if ((triggerType & (qint64(1) << e.Bit)) != 0)
                events << QString::fromLatin1(e.EventText);
            else
                every = false;
        }
        if (every) return moment + "ANY DDL STATEMENT";
        if (events.isEmpty()) return QString();
        return moment + events.join(" OR ");
    }
    for (const TTriggerType& t : TriggerTypes)
        if (t.TriggerType == triggerType) return QString::fromLatin1(t.TriggerText);
    return QString();
}

QString ScaledTypeText(int sqlType, const QString& typeName, int scale, bool precise, int subType, int precision) {
    TPxoCatalogType stored{.FieldType = sqlType, .Scale = scale};
    if (precise && (subType == RdbFieldSubType::Numeric || subType == RdbFieldSubType::Decimal)) {
        stored.SubType = subType;
        stored.Precision = precision;
    }
    const TPxoDataType type = DataTypeFromCatalog(stored);
    if (type.Kind != TPxoTypeKind::Numeric && type.Kind != TPxoTypeKind::Decimal) return typeName;
    return DataTypeText(type, {", ", true, true, true});
}

QString GetPiece(const QString& Value, int Piece, QChar Delimiter) {
    if (Piece < 1) return QString();
    const QStringList parts = Value.split(Delimiter);
    return Piece <= parts.size() ? parts.at(Piece - 1) : QString();
}

QString CloseLineComment(const QString& source) {
    TPxoSQLScanner scanner;
    for (qsizetype i = 0; i < source.size();)
        i += scanner.Step(source.at(i), i + 1 < source.size() ? source.at(i + 1) : QChar());
    return scanner.State() == TPxoSQLScanner::ssLineComment ? source + QStringLiteral("\r\n") : source;
}
