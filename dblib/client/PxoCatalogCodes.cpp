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

const TPxoCharSet* FindCharSet(int id) {
    for (const TPxoCharSet& c : kCharSets)
        if (c.Id == id) return &c;
    return nullptr;
}

const TPxoCharSet* FindCharSetByName(const QString& name) {
    const QString wanted = name.trimmed();
    for (const TPxoCharSet& c : kCharSets)
        if (wanted.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString CheckTriggerCondition(const QString& trigger) {
    return "EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS CHECK_TRG JOIN RDB$RELATION_CONSTRAINTS CHECK_CON"
           " ON CHECK_CON.RDB$CONSTRAINT_NAME = CHECK_TRG.RDB$CONSTRAINT_NAME"
           " WHERE CHECK_TRG.RDB$TRIGGER_NAME = " +
           trigger + " AND CHECK_CON.RDB$CONSTRAINT_TYPE = 'CHECK')";
}

int CharSetBytesPerCharacter(int id) {
    const TPxoCharSet* c = FindCharSet(id);
    return c ? c->BytesPerCharacter : 1;
}

int CharSetCharacters(int id, const char* data, int length) {
    if (id == RdbCharSet::Utf8 || id == RdbCharSet::UnicodeFss) {
        int count = 0;  // every byte that does not continue a sequence starts one
        for (int i = 0; i < length; ++i) count += (static_cast<unsigned char>(data[i]) & 0xC0) != 0x80;
        return count;
    }
    const TPxoCharSet* c = FindCharSet(id);
    if (!c || c->BytesPerCharacter == 1) return length;
    const QString text = TextCodec::ForCharSet(QString::fromLatin1(c->Name))->Decode(data, length);
    int count = 0;  // code points: a surrogate pair is one
    for (const QChar ch : text) count += !ch.isLowSurrogate();
    return count;
}
