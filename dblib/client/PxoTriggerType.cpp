/*
 * Converts RDB$TRIGGER_TYPE codes to and from their parts and the words CREATE TRIGGER declares
 * them with. DecodeTriggerType tells the kind from the two flag bits and unpacks it, and
 * EncodeTriggerType packs parts back the same way. TriggerTypeText reaches words only through the
 * decoder, while TriggerTypeOfText parses words into parts and hands them to the encoder. The two
 * list functions build their codes through the encoder too, so every listed code follows the
 * packing the decoder reads.
 */
#include "PxoTriggerType.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace {

// A table trigger's type: one more than its moment (bit 0, set: AFTER) and its event slots, each two
// bits from bit 1 on, the first declared event lowest.
constexpr int kSlots = 3;
constexpr const char* kTableEvents[] = {"INSERT", "UPDATE", "DELETE"};

// What the server stores for ANY DDL STATEMENT: every bit but the sign's, the moment's and the
// database triggers' flag.
constexpr quint64 kAnyDdl = 0x7FFFFFFFFFFFFFFFULL & ~quint64(kDatabaseTriggerFlag) & ~quint64(1);

// Mask of every bit some DDL event owns; a DDL type with an event bit outside it is refused.
quint64 KnownDdlBits() {
    quint64 bits = 0;
    for (const TPxoDdlEvent& e : kDdlEvents) bits |= quint64(1) << e.Bit;
    return bits;
}

QString Moment(bool after) {
    return after ? QStringLiteral("AFTER") : QStringLiteral("BEFORE");
}

}  // namespace

std::optional<TPxoTriggerType> DecodeTriggerType(qint64 code) {
    TPxoTriggerType type;
    // Zero and negative codes are refused before any bit test, so the unsigned copy below only
    // ever holds a positive value.
    if (code <= 0) return std::nullopt;
    const quint64 bits = quint64(code);
    if ((code & kTriggerKindMask) == kDatabaseTriggerFlag) {
        type.Kind = TPxoTriggerType::TKind::Database;
        // The event number is what remains over the flag: 8194 gives 2, ON TRANSACTION START; a
        // number past the five events is refused.
        type.DatabaseEvent = int(code - kDatabaseTriggerFlag);
        if (type.DatabaseEvent >= int(std::size(kDatabaseTriggerEvents))) return std::nullopt;
        return type;
    }
    if ((code & kTriggerKindMask) == kDdlTriggerFlag) {
        type.Kind = TPxoTriggerType::TKind::Ddl;
        type.After = (bits & 1) != 0;
        // Forcing bit 0 on both sides accepts ANY DDL STATEMENT at either moment.
        if ((bits | 1) == (kAnyDdl | 1)) {
            type.AnyDdl = true;
            return type;
        }
        // The flag and the moment are cleared so that only event bits are left to check against
        // KnownDdlBits.
        type.DdlEvents = bits & ~quint64(kDdlTriggerFlag) & ~quint64(1);
        if (type.DdlEvents == 0 || (type.DdlEvents & ~KnownDdlBits()) != 0) return std::nullopt;
        return type;
    }
    // A table type is stored one less than its packed value. Example: code 17 gives 18, binary
    // 10010; bit 0 clear is BEFORE, then the slots from bit 1 on hold 1 and 2, INSERT OR UPDATE.
    const quint64 value = bits + 1;
    type.After = (value & 1) != 0;
    quint64 rest = value >> 1;
    // Slots are read lowest first, and the loop stops at the first empty one, so bits left in rest
    // mean an empty slot before a used one or a fourth slot; both are refused below.
    for (int slot = 0; slot < kSlots && (rest & 3) != 0; ++slot, rest >>= 2) {
        const auto event = TPxoTriggerEvent(rest & 3);
        if (type.Events.contains(event)) return std::nullopt;
        type.Events << event;
    }
    if (type.Events.isEmpty() || rest != 0) return std::nullopt;
    return type;
}

qint64 EncodeTriggerType(const TPxoTriggerType& type) {
    switch (type.Kind) {
        case TPxoTriggerType::TKind::Database:
            return kDatabaseTriggerFlag + type.DatabaseEvent;
        case TPxoTriggerType::TKind::Ddl:
            // The moment rides on bit 0 in both forms; the ANY DDL form needs no flag added
            // because kAnyDdl already holds it.
            return qint64((type.AnyDdl ? kAnyDdl : type.DdlEvents | quint64(kDdlTriggerFlag)) | (type.After ? 1 : 0));
        case TPxoTriggerType::TKind::Table:
            break;
    }
    quint64 value = type.After ? 1 : 0;
    // Slot n sits at bit 2n+1 and the stored code is one less: AFTER INSERT OR UPDATE packs 1 + 2
    // + 16 = 19 and is stored as 18.
    for (int slot = 0; slot < type.Events.size(); ++slot) value |= quint64(type.Events.at(slot)) << (2 * slot + 1);
    return qint64(value) - 1;
}

QString TriggerTypeText(qint64 code) {
    const std::optional<TPxoTriggerType> type = DecodeTriggerType(code);
    if (!type) return QString::number(code);
    QStringList events;
    switch (type->Kind) {
        case TPxoTriggerType::TKind::Database:
            return QString::fromLatin1(kDatabaseTriggerEvents[type->DatabaseEvent]);
        case TPxoTriggerType::TKind::Ddl:
            if (type->AnyDdl) return Moment(type->After) + " ANY DDL STATEMENT";
            // Walking kDdlEvents rather than the bits lists the events in the table's order, which
            // rises with their bits.
            for (const TPxoDdlEvent& e : kDdlEvents)
                if ((type->DdlEvents & (quint64(1) << e.Bit)) != 0) events << QString::fromLatin1(e.Text);
            break;
        case TPxoTriggerType::TKind::Table:
            for (const TPxoTriggerEvent event : type->Events)
                events << QString::fromLatin1(kTableEvents[int(event) - 1]);
            break;
    }
    return Moment(type->After) + " " + events.join(" OR ");
}

std::optional<qint64> TriggerTypeOfText(const QString& text) {
    // simplified() collapses runs of blanks to one, so the single-blank comparisons and the split
    // on " OR " work whatever the spacing.
    const QString words = text.simplified().toUpper();
    // Database events are tried first, since their words carry no BEFORE or AFTER.
    for (int i = 0; i < int(std::size(kDatabaseTriggerEvents)); ++i)
        if (words == QLatin1String(kDatabaseTriggerEvents[i])) return kDatabaseTriggerFlag + i;
    const qsizetype blank = words.indexOf(' ');
    const QString moment = words.left(blank);
    if (blank < 0 || (moment != "BEFORE" && moment != "AFTER")) return std::nullopt;
    TPxoTriggerType type;
    type.After = moment == "AFTER";
    const QString rest = words.mid(blank + 1);
    if (rest == "ANY DDL STATEMENT") {
        type.Kind = TPxoTriggerType::TKind::Ddl;
        type.AnyDdl = true;
        return EncodeTriggerType(type);
    }
    // A text holds one kind of event only: a table event is refused once a DDL event has switched
    // the kind, and a DDL event is refused once a table event is listed. A repeated DDL event only
    // sets its bit again, while a repeated or fourth table event is refused.
    for (const QString& word : rest.split(" OR ")) {
        const auto table = std::find_if(std::begin(kTableEvents), std::end(kTableEvents),
                                        [&](const char* e) { return word == QLatin1String(e); });
        if (table != std::end(kTableEvents)) {
            const auto event = TPxoTriggerEvent(table - std::begin(kTableEvents) + 1);
            if (type.Kind != TPxoTriggerType::TKind::Table || type.Events.contains(event) ||
                type.Events.size() == kSlots)
                return std::nullopt;
            type.Events << event;
            continue;
        }
        const auto ddl = std::find_if(std::begin(kDdlEvents), std::end(kDdlEvents),
                                      [&](const TPxoDdlEvent& e) { return word == QLatin1String(e.Text); });
        if (ddl == std::end(kDdlEvents) || !type.Events.isEmpty()) return std::nullopt;
        type.Kind = TPxoTriggerType::TKind::Ddl;
        type.DdlEvents |= quint64(1) << ddl->Bit;
    }
    return EncodeTriggerType(type);
}

QList<qint64> TableTriggerTypes() {
    QList<qint64> codes;
    // Each sequence of different events, one to three long, for each moment.
    QList<QList<TPxoTriggerEvent>> orders{{}};
    // Each round extends every order of the last round by each event it lacks, giving 3, then 6,
    // then 6 orders: 15 per moment and 30 in all, the shorter ones first.
    for (int length = 1; length <= kSlots; ++length) {
        QList<QList<TPxoTriggerEvent>> longer;
        for (const QList<TPxoTriggerEvent>& order : orders)
            for (int e = 1; e <= int(std::size(kTableEvents)); ++e)
                if (!order.contains(TPxoTriggerEvent(e)))
                    longer << order + QList<TPxoTriggerEvent>{TPxoTriggerEvent(e)};
        for (bool after : {false, true})
            for (const QList<TPxoTriggerEvent>& order : longer)
                codes << EncodeTriggerType({.After = after, .Events = order});
        orders = longer;
    }
    return codes;
}

QList<qint64> DatabaseTriggerTypes() {
    QList<qint64> codes;
    // Database types are the flag plus each event's index: 8192 to 8196.
    for (int i = 0; i < int(std::size(kDatabaseTriggerEvents)); ++i) codes << kDatabaseTriggerFlag + i;
    return codes;
}
