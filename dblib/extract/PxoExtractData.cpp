/*
 * Writes a table's rows as INSERT statements into the context's output. WriteTableRows reads
 * SELECT * through its own TPxoSQL on the context's database and transaction, and picks the
 * columns once from the statement's descriptors. Literal then builds each value from the raw
 * server buffer by SQL type, so the text does not depend on the program's format settings.
 */
#include "PxoExtractData.h"

#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoCatalogCodes.h"
#include "PxoExtractContext.h"
#include "PxoExtractTypes.h"
#include "PxoSQL.h"
#include "PxoSQLLiterals.h"
#include "PxoUtils.h"
#include "PxoWire.h"
#include "TextCodec.h"

namespace {

// The column's value as an SQL literal; client error 38 for a type without one.
QString Literal(const TPxoXSQLVAR& var) {
    if (var.IsNull()) return "NULL";
    const XSQLVAR& x = var.AsXSQLVAR();
    const char* data = x.sqldata;
    switch (var.SQLType()) {
        case SQL_VARYING:
        case SQL_TEXT:
            // OCTETS are bytes, not text: a hexadecimal literal keeps every one of them.
            if ((x.sqlsubtype & 0xFF) == RdbCharSet::Octets) return OctetsLiteral(var.AsBytes());
            return QuotedLiteral(var.AsString());
        case SQL_TIMESTAMP:
            return TimestampLiteral(LoadServerValue<ISC_TIMESTAMP>(data));
        case SQL_TYPE_TIME:
            return TimeLiteral(LoadServerValue<ISC_TIME>(data));
        case SQL_TYPE_DATE:
            return DateLiteral(LoadServerValue<ISC_DATE>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return DoubleLiteral(LoadServerValue<double>(data));
        case SQL_FLOAT:
            return FloatLiteral(LoadServerValue<float>(data));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        // All four integer widths are loaded into a 64-bit value, and a value LoadServerInteger
        // cannot load raises client error 38. The scale places the decimal point: raw 12345 with
        // scale -2 stands for 123.45.
        case SQL_INT128: {
            qint64 raw = 0;
            if (!LoadServerInteger(var.SQLType(), data, raw)) RaiseClientError(38);
            return ExactNumberLiteral(raw, x.sqlscale);
        }
        case SQL_BOOLEAN:
            return LoadServerValue<FB_BOOLEAN>(data) != 0 ? "TRUE" : "FALSE";
        default:
            RaiseClientError(38);
    }
}

}  // namespace

void WriteTableRows(TPxoExtractContext& C, const QString& TableName, const QSet<QString>& Computed) {
    TPxoSQL sql;
    sql.SetDatabase(&C.Database);
    sql.SetTransaction(&C.Transaction);
    sql.SetSQL("SELECT * FROM " + C.Quote(TableName));
    sql.ExecQuery();

    QList<int> columns;
    QString names;
    // The columns come from the statement's descriptors before any row is read, so the column list
    // is built once; an empty table writes no statement.
    for (int i = 0; i < sql.Current().Count(); ++i) {
        const TPxoXSQLVAR& var = sql.Fields(i);
        // Blobs and arrays have no inline literal here, and computed columns cannot be inserted
        // into.
        if (var.SQLType() == SQL_BLOB || var.SQLType() == SQL_ARRAY) continue;
        const XSQLVAR& x = var.AsXSQLVAR();
        // The name is decoded with the statement's codec before it is compared with the Computed
        // set.
        const QString name = sql.Codec().Decode(x.sqlname, x.sqlname_length);
        if (Computed.contains(name)) continue;
        if (!names.isEmpty()) names += ", ";
        names += C.Quote(name);
        // The positions are kept so that each row reads only these fields, in the order the names
        // list them.
        columns += i;
    }
    const QString head = "INSERT INTO " + C.Quote(TableName) + " (" + names + ") VALUES (";
    for (; !sql.Eof(); sql.Next()) {
        QString values;
        for (int i : columns) {
            if (!values.isEmpty()) values += ", ";
            values += Literal(sql.Fields(i));
        }
        C.Items.Add(head + values + ")" + ";");
    }
}
