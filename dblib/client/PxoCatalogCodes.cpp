/*
 * Maps the catalog's numbers to the library's terms. A fixed table of character sets gives each
 * set's id, name and most bytes per character, and the set lookups, the byte-width query and the
 * character counter all read from it. Other functions turn a parameter's field source, mechanism
 * and relation into a type source and its declaration text. Further functions write an external
 * function's mechanism clause, decide an argument's role, and read a constraint kind from its
 * stored name. The counter handles UTF-8 and UNICODE_FSS by scanning bytes, and decodes other
 * multi-byte sets through TextCodec.
 */
#include "PxoCatalogCodes.h"

#include "TextCodec.h"

namespace {

// As RDB$CHARACTER_SETS of Firebird 3 lists them.
constexpr TPxoCharSet kCharSets[] = {
    {0, "NONE", 1},       {1, "OCTETS", 1},     {2, "ASCII", 1},       {3, "UNICODE_FSS", 3}, {4, "UTF8", 4},
    {5, "SJIS_0208", 2},  {6, "EUCJ_0208", 2},  {9, "DOS737", 1},      {10, "DOS437", 1},     {11, "DOS850", 1},
    {12, "DOS865", 1},    {13, "DOS860", 1},    {14, "DOS863", 1},     {15, "DOS775", 1},     {16, "DOS858", 1},
    {17, "DOS862", 1},    {18, "DOS864", 1},    {19, "NEXT", 1},       {21, "ISO8859_1", 1},  {22, "ISO8859_2", 1},
    {23, "ISO8859_3", 1}, {34, "ISO8859_4", 1}, {35, "ISO8859_5", 1},  {36, "ISO8859_6", 1},  {37, "ISO8859_7", 1},
    {38, "ISO8859_8", 1}, {39, "ISO8859_9", 1}, {40, "ISO8859_13", 1}, {44, "KSC_5601", 2},   {45, "DOS852", 1},
    {46, "DOS857", 1},    {47, "DOS861", 1},    {48, "DOS866", 1},     {49, "DOS869", 1},     {50, "CYRL", 1},
    {51, "WIN1250", 1},   {52, "WIN1251", 1},   {53, "WIN1252", 1},    {54, "WIN1253", 1},    {55, "WIN1254", 1},
    {56, "BIG_5", 2},     {57, "GB_2312", 2},   {58, "WIN1255", 1},    {59, "WIN1256", 1},    {60, "WIN1257", 1},
    {63, "KOI8R", 1},     {64, "KOI8U", 1},     {65, "WIN1258", 1},    {66, "TIS620", 1},     {67, "GBK", 2},
    {68, "CP943C", 2},    {69, "GB18030", 4},
};

}  // namespace

// Scans the table in order, so an id the table skips, such as 7 or 20, gives null.
const TPxoCharSet* FindCharSet(int id) {
    for (const TPxoCharSet& c : kCharSets)
        if (c.Id == id) return &c;
    return nullptr;
}

// The name is trimmed first, so padded catalog text such as "utf8   " still finds UTF8.
const TPxoCharSet* FindCharSetByName(const QString& name) {
    const QString wanted = name.trimmed();
    for (const TPxoCharSet& c : kCharSets)
        if (wanted.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool IsImplicitDomain(const QString& name) {
    // "RDB$12" qualifies, while "RDB$FIELD" does not; the size test keeps at(4) inside a name of
    // exactly "RDB$".
    return name.size() > 4 && name.startsWith("RDB$") && name.at(4).isDigit();
}

TPxoTypeSource TypeSourceOf(const QString& fieldSource, int mechanism, const QString& relation, const QString& column) {
    using K = TPxoTypeSource::TKind;
    // The relation is tested first, so a named column wins even when its field source is an
    // implicit domain. ("D_X", 1, "", "") gives TypeOfDomain, ("D_X", 0, "", "") gives Domain, and
    // ("RDB$7", 1, "", "") gives Own.
    if (!relation.isEmpty()) return {K::TypeOfColumn, fieldSource, relation, column};
    if (IsImplicitDomain(fieldSource)) return {K::Own, fieldSource, {}, {}};
    return {mechanism == RdbParameterMechanism::TypeOf ? K::TypeOfDomain : K::Domain, fieldSource, {}, {}};
}

QString TypeSourceText(const TPxoTypeSource& source, const std::function<QString(const QString&)>& quote) {
    switch (source.Kind) {
        case TPxoTypeSource::TKind::Own:
            return {};
        case TPxoTypeSource::TKind::Domain:
            return quote(source.Domain);
        case TPxoTypeSource::TKind::TypeOfDomain:
            return "TYPE OF " + quote(source.Domain);
        case TPxoTypeSource::TKind::TypeOfColumn:
            return "TYPE OF COLUMN " + quote(source.Relation) + "." + quote(source.Column);
    }
    // Reached only for a Kind value outside the four enumerators.
    return {};
}

QString MechanismClause(int mechanism, bool returned) {
    QString clause;
    // For a return value, the absolute value picks the clause and the sign only decides FREE_IT.
    // Returned -2 gives " BY DESCRIPTOR FREE_IT", and returned -1 gives just " FREE_IT". A
    // negative argument mechanism matches no case and gives "". Reference and BlobDescriptor print
    // nothing in either use.
    switch (returned ? qAbs(mechanism) : mechanism) {
        case RdbMechanism::Value:
            if (returned) clause = " BY VALUE";
            break;
        case RdbMechanism::Descriptor:
            clause = " BY DESCRIPTOR";
            break;
        case RdbMechanism::ScalarArray:
            clause = " BY SCALAR_ARRAY";
            break;
        case RdbMechanism::ReferenceWithNull:
            clause = " NULL";
            break;
        default:
            break;
    }
    return returned && mechanism < 0 ? clause + " FREE_IT" : clause;
}

TPxoArgumentRole ArgumentRole(int position, int mechanism, int returnArgument, int lastPosition) {
    // A position other than the return argument is a plain argument. Return argument 0 at position
    // 0 is Returned. Return argument 3 at position 3 with mechanism -3, where 3 is the last
    // position, is Returned. With mechanism 1, the same argument is ReturnedParameter.
    if (position != returnArgument) return TPxoArgumentRole::Argument;
    if (returnArgument == 0 || (mechanism < 0 && position == lastPosition)) return TPxoArgumentRole::Returned;
    return TPxoArgumentRole::ReturnedParameter;
}

std::optional<TPxoConstraintKind> ConstraintKindOf(const QString& stored) {
    static const struct {
        const char* Name;
        TPxoConstraintKind Kind;
    } kinds[] = {{"PRIMARY KEY", TPxoConstraintKind::PrimaryKey},
                 {"UNIQUE", TPxoConstraintKind::Unique},
                 {"FOREIGN KEY", TPxoConstraintKind::ForeignKey},
                 {"CHECK", TPxoConstraintKind::Check},
                 {"NOT NULL", TPxoConstraintKind::NotNull}};
    // Matching is exact after trimming, so "PRIMARY KEY   " matches but "primary key" gives
    // nothing.
    const QString name = stored.trimmed();
    for (const auto& k : kinds)
        if (name == QLatin1String(k.Name)) return k.Kind;
    return std::nullopt;
}

QString CheckTriggerCondition(const QString& trigger) {
    // The trigger text is pasted in unquoted as an SQL expression, so it must be a column
    // reference or a literal already quoted.
    return "EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS CHECK_TRG JOIN RDB$RELATION_CONSTRAINTS CHECK_CON"
           " ON CHECK_CON.RDB$CONSTRAINT_NAME = CHECK_TRG.RDB$CONSTRAINT_NAME"
           " WHERE CHECK_TRG.RDB$TRIGGER_NAME = " +
           trigger + " AND CHECK_CON.RDB$CONSTRAINT_TYPE = 'CHECK')";
}

int CharSetBytesPerCharacter(int id) {
    const TPxoCharSet* c = FindCharSet(id);
    // An unknown id counts as one byte per character.
    return c ? c->BytesPerCharacter : 1;
}

int CharSetCharacters(int id, const char* data, int length) {
    if (id == RdbCharSet::Utf8 || id == RdbCharSet::UnicodeFss) {
        int count = 0;  // every byte that does not continue a sequence starts one
        // A byte counts when its top two bits are not 10. The bytes C3 A9 count once: C3 & C0 is
        // C0, and A9 & C0 is 80.
        for (int i = 0; i < length; ++i) count += (static_cast<unsigned char>(data[i]) & 0xC0) != 0x80;
        return count;
    }
    const TPxoCharSet* c = FindCharSet(id);
    // An unknown id or a single-byte set counts each byte as one character.
    if (!c || c->BytesPerCharacter == 1) return length;
    const QString text = TextCodec::ForCharSet(QString::fromLatin1(c->Name))->Decode(data, length);
    int count = 0;  // code points: a surrogate pair is one
    // Decoding yields UTF-16 units. Skipping low surrogates counts a pair once, so a GB18030
    // character outside the BMP decodes to 2 units and counts as 1.
    for (const QChar ch : text) count += !ch.isLowSurrogate();
    return count;
}
