// foundation/datamodule/uFieldProperties.cpp
#include "uFieldProperties.h"

#include <QStringList>

#include "CatalogStatements.h"
#include "PxoCatalogCodes.h"
#include "PxoDataType.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "udmPxo.h"

namespace S = CatalogStatements;

namespace {

// Catalog text arrives trimmed here, so the names that GetSelectColumns compares and the type
// names that GetCastTypeName receives carry no trailing blanks.
QString Text(TExtractRows& row, const char* column) {
    return row.Trimmed(column);
}

int Number(TExtractRows& row, const char* column) {
    return row.AsInteger(column);
}

// The upper bounds of the first two dimensions the select lists, joined by ",".
QString UpperBounds(TfdmPxo& dm, const QString& sql) {
    QStringList uppers;
    dm.ForEachRow(sql, [&](TExtractRows& row) {
        if (uppers.size() < 2) uppers << Text(row, "RDB$UPPER_BOUND");
    });
    return uppers.join(",");
}

}  // namespace

QString GetCastTypeName(const QString& ATypeName, qint16 APrecision, qint16 ASubtype, qint16 AScale) {
    // The type the catalog's numbers declare, by the one data type's rule.
    const int code = FieldTypeOfTypeName(ATypeName);
    // AScale holds positive decimals, and it is negated back into the catalog's form, so 2
    // decimals travel as -2. GetSelectColumns negates the catalog's scale before calling, so the
    // two signs cancel.
    TPxoDataType type =
        DataTypeFromCatalog({.FieldType = code, .SubType = ASubtype, .Precision = APrecision, .Scale = -AScale});
    // Wide depends on the catalog's storage code, not on the kind the rule derives. An exact
    // number stored in a smaller integer therefore fails the test below and stays uncast.
    const bool wide = code == RdbFieldType::Bigint || code == RdbFieldType::Int128;
    switch (type.Kind) {
        case TPxoTypeKind::Bigint:
        case TPxoTypeKind::Int128:
            // An INT128 that keeps a precision without a sub type holds more than 18 digits: read as it is.
            return code == RdbFieldType::Int128 && APrecision != 0 ? QString() : QStringLiteral("NUMERIC(18)");
        case TPxoTypeKind::Numeric:
        case TPxoTypeKind::Decimal:
            // Only a wide integer's, as older clients read them: 18 digits at most. A smaller integer's
            // and a floating number's are read as they are.
            if (!wide || ASubtype > RdbFieldSubType::Decimal || (code == RdbFieldType::Int128 && ASubtype == 0))
                return {};
            // Only the precision is clamped and the scale is kept. An INT128 NUMERIC(30,4) with
            // sub type 1 is written with precision 18 and its scale unchanged; a BIGINT
            // NUMERIC(15,2) keeps 15.
            type.Precision = qMin(type.Precision, 18);
            return DataTypeText(type);
        case TPxoTypeKind::DecFloat16:
        case TPxoTypeKind::DecFloat34:
            // The catalog precision is used as it stands, with four decimals whatever the scale: a
            // precision of 16 gives "NUMERIC(16,4)".
            return "NUMERIC(" + QString::number(APrecision) + ",4)";
        case TPxoTypeKind::Boolean:
        case TPxoTypeKind::TimeWithTimeZone:
        case TPxoTypeKind::TimestampWithTimeZone:
            return TypeKeyword(type.Kind);
        default:
            return {};
    }
}

// Each row overwrites AProperties, so the last row read is the one kept. Without a row, the reset
// above leaves every field at its default.
void GetFieldProperties(TfdmPxo& dm, const QString& ATable, const QString& AField, TRegFieldProperties& AProperties) {
    AProperties = {};
    dm.ForEachRow(S::FieldProperties(ATable, AField), [&](TExtractRows& row) {
        TRegFieldProperties p;
        p.FieldName = Text(row, "RDB$FIELD_NAME");
        p.FieldTypeStr = Text(row, "RDB$TYPE_NAME");
        // Length is set only for character types, as the larger of bytes and characters:
        // FIELD_LENGTH 40 with CHARACTER_LENGTH 10 gives 40.
        if (p.FieldTypeStr == "TEXT" || p.FieldTypeStr == "VARYING")
            p.FieldLength = qint16(qMax(Number(row, "RDB$FIELD_LENGTH"), Number(row, "RDB$CHARACTER_LENGTH")));
        p.FieldTypeInt = qint16(Number(row, "RDB$FIELD_TYPE"));
        p.FieldSubtype = qint16(Number(row, "RDB$FIELD_SUB_TYPE"));
        p.FieldPrecision = qint16(Number(row, "RDB$FIELD_PRECISION"));
        // The catalog's scale is negative, so negating it stores decimals as a positive number: -2
        // becomes 2.
        p.FieldScale = qint16(-Number(row, "RDB$FIELD_SCALE"));
        p.ComputedBy = Text(row, "RDB$COMPUTED_SOURCE");
        // The offset marks computed columns inside the type code: a computed column with code 8
        // becomes 1008.
        if (!p.ComputedBy.isEmpty()) p.FieldTypeInt += 1000;
        AProperties = p;
    });
}

void GetArrayBounds(TfdmPxo& dm, const QString& ATable, const QString& AField, TRegArrayBounds& ABounds) {
    ABounds = {};
    int count = 0;
    dm.ForEachRow(S::ArrayDimensionCount(ATable, AField),
                  [&](TExtractRows& row) { count = Number(row, "DIMENSIONS"); });
    // Non-arrays and arrays of three or more dimensions return here with the reset Dimensions of
    // -1. That value makes ArrayItems return "".
    if (count < 1 || count > 2) return;
    ABounds.Dimensions = count;
    for (int d = 0; d < count; ++d) {
        // One select per dimension, with d as the zero-based index passed to the statement. The
        // first two dimensions fill the first and second bound pairs.
        dm.ForEachRow(S::ArrayDimensionBounds(ATable, AField, d), [&](TExtractRows& row) {
            (d == 0 ? ABounds.Lower1 : ABounds.Lower2) = Number(row, "RDB$LOWER_BOUND");
            (d == 0 ? ABounds.Upper1 : ABounds.Upper2) = Number(row, "RDB$UPPER_BOUND");
        });
    }
}

QString ArrayItems(int dialect, const QString& AField, const TRegArrayBounds& ABounds, const QString& ACastType) {
    // Inverted bounds give "" rather than an empty loop: Lower1 3 with Upper1 1 yields no items at
    // all.
    if (ABounds.Dimensions < 1 || ABounds.Dimensions > 2 || ABounds.Lower1 > ABounds.Upper1) return {};
    if (ABounds.Dimensions == 2 && ABounds.Lower2 > ABounds.Upper2) return {};
    const QString column = QuoteIdentifierIfNeeded(dialect, AField);
    QStringList items;
    const auto add = [&](const QString& index, const QString& suffix) {
        const QString element = column + "[" + index + "]";
        // The alias is built from the unquoted name plus the index suffix and quoted as a whole.
        // Only the column part is quoted separately.
        const QString alias = QuoteIdentifierIfNeeded(dialect, AField + "_" + suffix);
        items << (ACastType.isEmpty() ? " " + element + " as " + alias
                                      : "cast(" + element + " as " + ACastType + ") as " + alias);
    };
    // Items run in row-major order. Bounds [1:2] by [1:2] give C[1,1], C[1,2], C[2,1], C[2,2],
    // with aliases C_1_1 through C_2_2.
    for (int i = ABounds.Lower1; i <= ABounds.Upper1; ++i) {
        if (ABounds.Dimensions == 1) {
            add(QString::number(i), QString::number(i));
            continue;
        }
        for (int j = ABounds.Lower2; j <= ABounds.Upper2; ++j)
            add(QString::number(i) + "," + QString::number(j), QString::number(i) + "_" + QString::number(j));
    }
    // Uncast items start with a blank and are joined with ",\r". Cast items are joined with ","
    // only.
    return items.join(ACastType.isEmpty() ? ",\r" : ",");
}

QString GetArrayFieldList(TfdmPxo& dm, const QString& ATable, const QString& AField) {
    TRegArrayBounds bounds;
    GetArrayBounds(dm, ATable, AField, bounds);
    // The two catalog reads of GetArrayBounds, then items in the open connection's dialect, with
    // no cast.
    return ArrayItems(dm.PxoDatabase.SQLDialect(), AField, bounds, {});
}

QString GetArrayFieldCastList(TfdmPxo& dm, const QString& ATable, const QString& AField, const QString& ACastType) {
    TRegArrayBounds bounds;
    GetArrayBounds(dm, ATable, AField, bounds);
    return ArrayItems(dm.PxoDatabase.SQLDialect(), AField, bounds, ACastType);
}

QString GetDomainDimensions(TfdmPxo& dm, const QString& ADomain) {
    QStringList uppers;
    // mid(0, 2) also copes with a domain that has fewer dimensions: [1:5], [0:3], [1:2] give
    // "5,3", and a non-array domain gives "".
    for (const TPxoArrayBound& bound : DomainDimensions(dm, ADomain).mid(0, 2)) uppers << QString::number(bound.Upper);
    return uppers.join(",");
}

QList<TPxoArrayBound> DomainDimensions(TfdmPxo& dm, const QString& domain) {
    QList<TPxoArrayBound> bounds;
    dm.ForEachRow(S::DomainDimensions(domain), [&](TExtractRows& row) {
        bounds << TPxoArrayBound{Number(row, "RDB$LOWER_BOUND"), Number(row, "RDB$UPPER_BOUND")};
    });
    return bounds;
}

QString GetFieldDimensions(TfdmPxo& dm, const QString& AField, const QString& ATable) {
    // The arguments pass to the statement in the same field-then-table order.
    return UpperBounds(dm, S::FieldDimensions(AField, ATable));
}

QList<TSelectColumn> GetSelectColumns(TfdmPxo& dm, const QString& ATable, const QString& AFlag) {
    // One catalog read for the whole table: a column a row, an array column a row per dimension.
    QList<TSelectColumn> columns;
    QList<TRegArrayBounds> bounds;
    QList<int> dimensions;
    // Rows are grouped by comparing each name with the last column added, so the select must
    // return a column's rows together. The columns, bounds and dimensions lists stay parallel, one
    // entry per column.
    dm.ForEachRow(S::SelectColumns(ATable, AFlag), [&](TExtractRows& row) {
        const QString name = Text(row, "RDB$FIELD_NAME");
        if (columns.isEmpty() || columns.last().FieldName != name) {
            TSelectColumn column;
            column.FieldName = name;
            if (!row.IsNull("KEY_POSITION")) column.KeyPosition = Number(row, "KEY_POSITION");
            // The COMPUTED flag adds the same +1000 offset that GetFieldProperties uses.
            column.FieldTypeInt = qint16(Number(row, "RDB$FIELD_TYPE") + (Number(row, "COMPUTED") ? 1000 : 0));
            column.CastType =
                GetCastTypeName(Text(row, "RDB$TYPE_NAME"), qint16(Number(row, "RDB$FIELD_PRECISION")),
                                qint16(Number(row, "RDB$FIELD_SUB_TYPE")), qint16(-Number(row, "RDB$FIELD_SCALE")));
            columns << column;
            bounds << TRegArrayBounds();
            dimensions << 0;
        }
        // A row without a dimension means the column is no array, and its dimension count stays 0.
        if (row.IsNull("RDB$DIMENSION")) return;
        // Counting continues past two, so a three-dimensional column records 3 even though only
        // its first two bounds are kept.
        const int d = dimensions.last()++;
        if (d > 1) return;
        (d == 0 ? bounds.last().Lower1 : bounds.last().Lower2) = Number(row, "RDB$LOWER_BOUND");
        (d == 0 ? bounds.last().Upper1 : bounds.last().Upper2) = Number(row, "RDB$UPPER_BOUND");
    });
    const int dialect = dm.PxoDatabase.SQLDialect();
    for (int i = 0; i < columns.size(); ++i) {
        TSelectColumn& column = columns[i];
        if (dimensions[i] > 0) {
            // Arrays of more dimensions have no element items: they are selected whole.
            bounds[i].Dimensions = dimensions[i] <= 2 ? dimensions[i] : -1;
            column.Dimensions = dimensions[i];
            column.Bounds = bounds[i];
            // Element items are built before the version test below clears CastType. Array
            // elements therefore keep their cast on servers before 2.0.
            column.ElementItems = ArrayItems(dialect, column.FieldName, bounds[i], column.CastType);
        }
        if (dm.CurrentServerVersionInt < 2000000) column.CastType.clear();  // servers before 2.0 get their own types
    }
    return columns;
}

// Element items take precedence over a cast. A cast column is aliased to its own quoted name, so
// the result keeps the column's name. ID and a plain BIGINT V give "\r\n ID,\r\n cast(V as
// NUMERIC(18)) as V".
QString SelectFieldList(int dialect, const QList<TSelectColumn>& AColumns) {
    QString list;
    for (const TSelectColumn& c : AColumns) {
        if (!list.isEmpty()) list += ",";
        const QString name = QuoteIdentifierIfNeeded(dialect, c.FieldName);
        if (!c.ElementItems.isEmpty())
            list += "\r\n" + c.ElementItems;
        else if (!c.CastType.isEmpty())
            list += "\r\n cast(" + name + " as " + c.CastType + ") as " + name;
        else
            list += "\r\n " + name;
    }
    return list;
}

QString GetSelectFieldList(TfdmPxo& dm, const QString& ATable) {
    // The default "usr" flag means only user columns are listed.
    return SelectFieldList(dm.PxoDatabase.SQLDialect(), GetSelectColumns(dm, ATable));
}
