/*
 * Checks the texts of a type entry and converts them. CheckTypeEntry looks at the parts the type
 * takes, in box order, and returns the first problem with a message built from that box's label.
 * The set is checked before the length because the character limit depends on the set's bytes per
 * character. DataTypeOfEntry and EntryOfDataType convert between the box texts and TPxoDataType,
 * and TypeBoxItems builds the type list for a server version.
 */
#include "TypeEntry.h"

#include <QRegularExpression>
#include <climits>

#include "PxoCatalogCodes.h"
#include "PxoUtils.h"

namespace {

// The box labels the messages name, the same on every form.
const char* LabelOf(TTypeBox box) {
    switch (box) {
        case TTypeBox::Type:
            return "Tipo de Dado";
        case TTypeBox::Size:
            return "Tamanho";
        case TTypeBox::Scale:
            return "Escala";
        case TTypeBox::SubType:
            return "Subtipo";
        case TTypeBox::Segment:
            return "Segmento";
        case TTypeBox::CharSet:
            return "Char Set";
        case TTypeBox::Collation:
            return "Collate";
        case TTypeBox::Dimension1:
            return "(Dimensão 1)";
        case TTypeBox::Dimension2:
            return "(Dimensão 2)";
    }
    return "";
}

TTypeProblem MustHold(TTypeBox box, const QString& what) {
    return {box, QString::fromUtf8("O campo \"%1\" deve conter %2!").arg(QString::fromUtf8(LabelOf(box)), what)};
}

// A whole number of digits, a sign allowed where asked, within the range; read into value.
bool WholeNumber(const QString& text, qint64 least, qint64 most, int* value = nullptr) {
    // At most ten digits keeps toLongLong from overflowing while still admitting every 32-bit
    // value; the range test does the rest.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,10}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return false;
    const qint64 number = t.toLongLong();
    if (number < least || number > most) return false;
    // The range is checked first, so the int cast keeps the value for the int ranges the callers
    // pass.
    if (value) *value = int(number);
    return true;
}

TTypeProblem OutOfRange(TTypeBox box, qint64 least, qint64 most) {
    return MustHold(box, QString::fromUtf8("um número inteiro de %1 a %2").arg(least).arg(most));
}

// "9" (1 to 9) or "0:9", each bound a 32-bit number, the lower not above the upper.
std::optional<TPxoArrayBound> Dimension(const QString& text) {
    const QStringList bounds = text.trimmed().split(':');
    if (bounds.size() > 2) return std::nullopt;
    TPxoArrayBound bound;
    // A single bound must be at least 1, while a pair lets both bounds take any 32-bit value;
    // "1:2:3" was already refused above.
    if (!WholeNumber(bounds.last(), bounds.size() == 1 ? 1 : INT_MIN, INT_MAX, &bound.Upper)) return std::nullopt;
    if (bounds.size() == 2 && !WholeNumber(bounds.first(), INT_MIN, INT_MAX, &bound.Lower)) return std::nullopt;
    // Equal bounds such as "3:3" pass here; DeclarableDimension refuses them.
    if (bound.Lower > bound.Upper) return std::nullopt;
    return bound;
}

// A dimension the server takes: at least two elements, each bound a number it reads (it reads no
// -2147483648: that is a minus before a number too big for it).
bool DeclarableDimension(const QString& text) {
    const std::optional<TPxoArrayBound> bound = Dimension(text);
    // For example, "-2147483648:0" passes Dimension but is refused here.
    return bound && bound->Lower < bound->Upper && bound->Lower > INT_MIN;
}

// The most characters of a text type in a character set: the server counts its limit in bytes.
int MostCharacters(TPxoTypeKind kind, const QString& charSet, const TTypeLimits& limits) {
    // For example, VARCHAR in a set of 4 bytes per character allows 32765 / 4 = 8191 characters.
    const int bytes = kind == TPxoTypeKind::Varchar ? 32765 : 32767;
    if (kind == TPxoTypeKind::CString) return bytes;
    // A set from the catalog comes first, then the program's own table; an unknown set counts one
    // byte per character.
    if (const TServerCharSet* read = FindServerCharSet(limits, charSet)) return bytes / read->BytesPerCharacter;
    const TPxoCharSet* set = FindCharSetByName(charSet.trimmed().isEmpty() ? limits.DefaultCharSet : charSet);
    return bytes / (set ? set->BytesPerCharacter : 1);
}

}  // namespace

const TServerCharSet* FindServerCharSet(const TTypeLimits& limits, const QString& charSet) {
    // A blank set means the database's default set.
    const QString named = charSet.trimmed().isEmpty() ? limits.DefaultCharSet : charSet;
    const auto found = limits.CharSets.constFind(NormalizeIdentifier(3, named));
    return found == limits.CharSets.constEnd() ? nullptr : &*found;
}

std::optional<TTypeProblem> CheckTypeEntry(const TTypeEntry& e, const TTypeLimits& limits) {
    const TPxoTypeKind kind = KindOfKeyword(e.Type);
    if (kind == TPxoTypeKind::None) return MustHold(TTypeBox::Type, "valor");
    const TPxoTypeParts parts = TypeParts(kind);
    const bool exact = parts.Scale;
    int size = 0;
    if (exact) {
        // For example, NUMERIC(20,2) passes from version 4 (4000000) on and fails before it, where
        // precision stops at 18.
        const int most = limits.ServerVersion >= 4000000 ? 38 : 18;
        if (!WholeNumber(e.Size, 1, most, &size)) return OutOfRange(TTypeBox::Size, 1, most);
        // The scale cannot exceed the precision just read, so NUMERIC(5,6) fails.
        if (!WholeNumber(e.Scale, 0, size)) return OutOfRange(TTypeBox::Scale, 0, size);
    } else if (parts.Length) {
        // The set first: the length is counted in its characters.
        if (parts.CharSet && !limits.CharSets.isEmpty()) {
            const TServerCharSet* set = FindServerCharSet(limits, e.CharSet);
            if (!set) return MustHold(TTypeBox::CharSet, QString::fromUtf8("um conjunto de caracteres do servidor"));
            const QString collation = NormalizeIdentifier(3, e.Collation);
            if (!collation.isEmpty() && !set->Collations.contains(collation))
                return MustHold(TTypeBox::Collation,
                                QString::fromUtf8("uma ordenação do conjunto de caracteres %1").arg(set->Name));
        }
        const int most = MostCharacters(kind, e.CharSet, limits);
        if (!WholeNumber(e.Size, 1, most)) return OutOfRange(TTypeBox::Size, 1, most);
    }
    if (parts.Blob) {
        if (!WholeNumber(e.SubType, -32768, 1)) return OutOfRange(TTypeBox::SubType, -32768, 1);
        if (!WholeNumber(e.Segment, 0, 65535)) return OutOfRange(TTypeBox::Segment, 0, 65535);
    }
    if (parts.Array) {
        const QString bounds = QString::fromUtf8(
            "um número inteiro de 2 a 2147483647, ou dois de -2147483647 a 2147483647 separados por \":\", "
            "o primeiro menor que o segundo");
        // An empty dimension box is skipped; a filled one must be declarable.
        if (!e.Dimension1.trimmed().isEmpty() && !DeclarableDimension(e.Dimension1))
            return MustHold(TTypeBox::Dimension1, bounds);
        if (!e.Dimension2.trimmed().isEmpty() && !DeclarableDimension(e.Dimension2))
            return MustHold(TTypeBox::Dimension2, bounds);
    }
    return std::nullopt;
}

TPxoDataType DataTypeOfEntry(const TTypeEntry& e) {
    TPxoDataType type;
    type.Kind = KindOfKeyword(e.Type);
    // A named type keeps its letter case as typed and is only trimmed.
    if (type.Kind == TPxoTypeKind::Named) type.Name = e.Type.trimmed();
    const TPxoTypeParts parts = TypeParts(type.Kind);
    if (parts.Scale) {
        type.Precision = e.Size.trimmed().toInt();
        type.Scale = e.Scale.trimmed().toInt();
    } else if (parts.Length) {
        type.Length = e.Size.trimmed().toInt();
    }
    if (parts.Blob) {
        type.SubType = e.SubType.trimmed().toInt();
        type.Segment = e.Segment.trimmed().toInt();
    }
    if (parts.CharSet) {
        type.CharSet = e.CharSet.trimmed();
        type.Collation = e.Collation.trimmed();
    }
    // A dimension text that cannot be read is left out of Dimensions.
    if (parts.Array)
        for (const QString& text : {e.Dimension1, e.Dimension2})
            if (const std::optional<TPxoArrayBound> bound = Dimension(text)) type.Dimensions << *bound;
    return type;
}

TTypeEntry EntryOfDataType(const TPxoDataType& type, bool doublePrecision) {
    TTypeEntry e;
    // DOUBLE is written when the list offers that word instead of DOUBLE PRECISION, so the text
    // matches an item in the box.
    e.Type = type.Kind == TPxoTypeKind::Named                        ? type.Name
             : type.Kind == TPxoTypeKind::Double && !doublePrecision ? QStringLiteral("DOUBLE")
                                                                     : TypeKeyword(type.Kind);
    // Size carries the precision for a scaled type and the length otherwise; each number is
    // written whatever the kind, and Follow disables the boxes the type does not take.
    e.Size = QString::number(TypeParts(type.Kind).Scale ? type.Precision : type.Length);
    e.Scale = QString::number(type.Scale);
    e.SubType = QString::number(type.SubType);
    e.Segment = QString::number(type.Segment);
    e.CharSet = type.CharSet;
    e.Collation = type.Collation;
    e.Dimension1 = type.Dimensions.size() > 0 ? ArrayBoundText(type.Dimensions[0]) : QString();
    e.Dimension2 = type.Dimensions.size() > 1 ? ArrayBoundText(type.Dimensions[1]) : QString();
    return e;
}

QStringList TypeBoxItems(int serverVersion, const TTypeListOptions& options) {
    QStringList items = {"CHAR", "VARCHAR"};
    if (options.CString) items << "CSTRING";
    items << "SMALLINT"
          << "INTEGER"
          << "BIGINT"
          << "FLOAT" << (options.DoublePrecision ? "DOUBLE PRECISION" : "DOUBLE") << "NUMERIC"
          << "DECIMAL"
          << "DATE"
          << "TIME"
          << "TIMESTAMP";
    if (options.Blob) items << "BLOB";
    // The form's own names come after BLOB and before the types of newer servers.
    items << options.Own;
    for (const TPxoTypeKind kind :
         {TPxoTypeKind::Boolean, TPxoTypeKind::DecFloat16, TPxoTypeKind::DecFloat34, TPxoTypeKind::Int128,
          TPxoTypeKind::TimeWithTimeZone, TPxoTypeKind::TimestampWithTimeZone})
        if (serverVersion >= TypeSinceVersion(kind)) items << TypeKeyword(kind);
    return items;
}
