/*
 * Builds the trigger editor's texts from plain values: the fixed list of table-trigger actions,
 * the test for a database event, the CREATE TRIGGER template and the read of one detail row.
 * CreateTemplate relies on IsDatabaseEvent to decide whether a FOR clause is written, and hands
 * its two lines to CodeScript for the whole script.
 */
#include "TriggerStatements.h"

#include "CodeScripts.h"
#include "DataSet.h"
#include "Field.h"
#include "FormatSettings.h"
#include "PxoTriggerType.h"
#include "PxoUtils.h"

namespace TriggerStatements {

QStringList Actions() {
    return {"BEFORE INSERT",
            "AFTER INSERT",
            "BEFORE UPDATE",
            "AFTER UPDATE",
            "BEFORE DELETE",
            "AFTER DELETE",
            "BEFORE INSERT OR UPDATE OR DELETE",
            "AFTER INSERT OR UPDATE OR DELETE",
            "BEFORE INSERT OR DELETE",
            "AFTER INSERT OR DELETE",
            "BEFORE UPDATE OR DELETE",
            "AFTER UPDATE OR DELETE",
            "BEFORE INSERT OR UPDATE",
            "AFTER INSERT OR UPDATE"};
}

bool IsDatabaseEvent(const QString& action) {
    const std::optional<qint64> type = TriggerTypeOfText(action);
    // Only a text TriggerTypeOfText recognises is decoded; any other kind than Table is a database
    // event.
    const auto parts = type ? DecodeTriggerType(*type) : std::nullopt;
    // An unrecognised text falls back to its prefix: "  on connect" trims and capitalises to "ON
    // CONNECT" and counts, "BEFORE INSERT" does not.
    return parts ? parts->Kind != TPxoTriggerType::TKind::Table : AnsiUpperCase(TrimBlanks(action)).startsWith("ON ");
}

QString CreateTemplate(int dialect, const TTriggerFields& fields) {
    const QString name = QuoteIdentifierIfNeeded(dialect, fields.name);
    const QString action = TrimBlanks(fields.action);
    const QString table = CatalogName(fields.table);
    const QString target = IsDatabaseEvent(action)
                               ? QString()
                               : " FOR " + (table.isEmpty() ? table : QuoteIdentifierIfNeeded(dialect, table));
    // The position goes in as typed, with no check that it is a number.
    return CodeScript({"CREATE TRIGGER " + name + target + " " + action + " POSITION " + fields.position, "AS"});
}

TTriggerDetail ReadDetail(TDataSet& row) {
    const auto text = [&row](const char* column) { return row.FieldByName(column)->AsString(); };
    // Built in TTriggerDetail's field order; only the source is trimmed, and the type is read as a
    // 64-bit integer.
    return {text("RDB$TRIGGER_NAME"), text("RDB$RELATION_NAME"), text("RDB$TRIGGER_SEQUENCE"),
            TrimBlanks(text("RDB$TRIGGER_SOURCE")), row.FieldByName("RDB$TRIGGER_TYPE")->AsLargeInt()};
}

}  // namespace TriggerStatements
