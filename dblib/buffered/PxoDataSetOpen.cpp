// Opening a buffered dataset: connection and transaction, statements, field definitions, and
// reading the rows on demand.
#include <map>

#include "Hourglass.h"
#include "PxoCatalogCodes.h"
#include "PxoCustomDataSet.h"
#include "PxoDatabase.h"
#include "PxoSQL.h"
#include "PxoTransaction.h"
#include "PxoUtils.h"
#include "TextCodec.h"

namespace {

// Alias for the select's db key column: a column with this alias gets no field def in
// InitFieldDefs, and the alias is also handed to the row layout when the dataset opens.
const char kDBKeyAlias[] = "PXO_INTERNAL_DBKEY";

// A table's computed columns and those with a default; identity columns too where the server has them.
const char kRelationColumnsODS12[] = R"SQL(
SELECT F.RDB$COMPUTED_BLR, F.RDB$DEFAULT_VALUE, R.RDB$FIELD_NAME, R.RDB$IDENTITY_TYPE
FROM RDB$RELATION_FIELDS R, RDB$FIELDS F
WHERE R.RDB$RELATION_NAME = :RELATION
  AND R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME
  AND ((NOT F.RDB$COMPUTED_BLR IS NULL) OR (NOT F.RDB$DEFAULT_VALUE IS NULL) OR (NOT R.RDB$IDENTITY_TYPE IS NULL)))SQL";
// Text used when the database's ODS major version is below 12; its rows carry three columns, and
// Load tells the two texts apart by that count.
const char kRelationColumns[] = R"SQL(
SELECT F.RDB$COMPUTED_BLR, F.RDB$DEFAULT_VALUE, R.RDB$FIELD_NAME
FROM RDB$RELATION_FIELDS R, RDB$FIELDS F
WHERE R.RDB$RELATION_NAME = :RELATION
  AND R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME
  AND ((NOT F.RDB$COMPUTED_BLR IS NULL) OR (NOT F.RDB$DEFAULT_VALUE IS NULL)))SQL";

using TColumnFacts = TPxoDatabase::TColumnFacts;

// What the catalog says of the columns of each table the select reads: kept by the connection once
// read, so a dataset opened again (or another on the same tables) reads no catalog until a
// transaction on the connection ends. The catalog statement is prepared only when a table is read.
class TRelationCache {
public:
    // Holds only references: the database and the catalog statement must outlive the cache.
    TRelationCache(TPxoDatabase& database, TPxoSQL& catalog) : FDatabase(database), FCatalog(catalog) {}
    // Facts for a column read from the table's catalog rows on the first ask for that table, then
    // from the map the database keeps; a column the catalog has no row for gets
    // default-constructed facts. A table with no such columns is kept as an empty map, so it is
    // not read again either.
    TColumnFacts Facts(const QString& table, const QString& column) {
        std::map<QString, TPxoDatabase::TTableColumnFacts>& kept = FDatabase.KeptColumnFacts();
        auto it = kept.find(table);
        if (it == kept.end()) it = kept.emplace(table, Load(table)).first;
        const auto c = it->second.find(column);
        return c == it->second.end() ? TColumnFacts() : c->second;
    }

private:
    // Prepares the catalog statement on first use, picking the text by ODS version, then runs it
    // for one table and gathers one entry per returned column name.
    TPxoDatabase::TTableColumnFacts Load(const QString& table) {
        if (!FCatalog.Prepared()) {
            FCatalog.SQL().SetText(FDatabase.ODSMajorVersion() >= 12 ? kRelationColumnsODS12 : kRelationColumns);
            FCatalog.Prepare();
        }
        TPxoDatabase::TTableColumnFacts columns;
        // Closes any cursor left by the previous table before the parameter is set and the
        // statement runs again.
        FCatalog.Close();
        FCatalog.ParamByName("RELATION").SetAsString(table);
        FCatalog.ExecQuery();
        // More than three result columns means the ODS 12 text, which carries the identity column
        // at index 3.
        const bool identityColumn = FCatalog.Current().Count() > 3;
        while (FCatalog.Next()) {
            // Keys are trimmed, so trailing blanks in the catalog's name take no part in matching.
            TColumnFacts& f = columns[FCatalog.Fields(2).AsString().trimmed()];
            f.Computed = !FCatalog.Fields(0).IsNull();
            f.Default = !FCatalog.Fields(1).IsNull();
            f.Identity = identityColumn && !FCatalog.Fields(3).IsNull();
        }
        FCatalog.Close();
        return columns;
    }

    TPxoDatabase& FDatabase;
    TPxoSQL& FCatalog;
};

// The type, size and precision a field def gets for one select column.
struct TFieldShape {
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
};

// The low bit of sqltype is masked off before the switch. Scaled integers become BCD while the
// scale is -1 to -4, with Size as the digits after the point: SQL_LONG with scale -2 gives ftBCD,
// Size 2, Precision 9; with scale -6 it gives ftFloat.
TFieldShape ShapeOf(const XSQLVAR& v) {
    const int type = v.sqltype & ~1;
    const int scale = v.sqlscale;
    switch (type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return {ftString, v.sqllen, 0};
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_DEC16:
        case SQL_DEC34:
            return {ftFloat, 0, 0};
        case SQL_SHORT:
            return scale == 0 ? TFieldShape{ftSmallint, 0, 0} : TFieldShape{ftBCD, -scale, 4};
        case SQL_LONG:
            if (scale == 0) return {ftInteger, 0, 0};
            return scale >= -4 ? TFieldShape{ftBCD, -scale, 9} : TFieldShape{ftFloat, 0, 0};
        case SQL_INT64:
        case SQL_INT128:
            if (scale == 0) return {ftLargeint, 0, 0};
            return scale >= -4 ? TFieldShape{ftBCD, -scale, 18} : TFieldShape{ftFloat, 0, 0};
        case SQL_TIMESTAMP:
        case SQL_TIMESTAMP_TZ:
            return {ftDateTime, 0, 0};
        case SQL_TYPE_TIME:
        case SQL_TIME_TZ:
            return {ftTime, 0, 0};
        case SQL_TYPE_DATE:
            return {ftDate, 0, 0};
        case SQL_BLOB:
            // Text blobs become memo fields, all other blob subtypes plain blob fields, both with
            // size 8.
            return {v.sqlsubtype == RdbFieldSubType::BlobText ? ftMemo : ftBlob, 8, 0};
        case SQL_BOOLEAN:
            return {ftBoolean, 0, 0};
        default:
            return {};  // arrays and the rest get no field
    }
}

// Decodes a name with the connection's codec, taking the length as given rather than searching for
// an end.
QString NameOf(const TextCodec& codec, const char* name, short length) {
    return codec.Decode(name, length);
}

}  // namespace

// Only these two statement types open a cursor; every other statement is run once by ExecQuery.
bool TPxoCustomDataSet::SelectIsQuery() const {
    return FQSelect->SQLType() == SQLSelect || FQSelect->SQLType() == SQLSelectForUpdate;
}

// Checks database then transaction, and opens the connection if it is not yet connected.
void TPxoCustomDataSet::EnsureConnected() {
    if (!Database()) RaiseClientError(24);
    if (!Transaction()) RaiseClientError(25);
    if (!Database()->Connected()) Database()->Open();
}

// Returns true only when this call started the transaction, and records how many writes other
// statements had made so EndOwnTransaction can tell whether they wrote since.
bool TPxoCustomDataSet::EnsureTransaction() {
    if (!Transaction()) RaiseClientError(25);
    if (Transaction()->Active()) return false;
    Transaction()->StartTransaction();
    FDidActivate = true;
    FOthersWritesAtStart = OthersWrites();
    return true;
}

// The transaction's writes minus those of this dataset's statements: 10 in the transaction and 3
// of its own give 7.
quint64 TPxoCustomDataSet::OthersWrites() const {
    quint64 own = 0;
    for (const auto& s : FStatements) own += s->Writes();
    return Transaction()->Writes() - own;
}

// Leaves the transaction running when other statements wrote in it since it started or another
// open dataset uses it; otherwise applies the transaction's default action.
void TPxoCustomDataSet::EndOwnTransaction() {
    TPxoTransaction* tr = Transaction();
    if (!tr) RaiseClientError(25);
    if (OthersWrites() != FOthersWritesAtStart) {
        FDidActivate = false;
        return;
    }
    // Another open dataset still works in it: it stays.
    const int count = tr->SQLObjectCount();
    // seen counts non-null entries so the scan ends once all registered objects are found; i also
    // caps the scan.
    for (int i = 0, seen = 0; seen < count && i < (1 << 20); ++i) {  // the list keeps empty entries
        TPxoBase* link = tr->SQLObjects(i);
        if (!link) continue;
        ++seen;
        auto* other = dynamic_cast<TPxoCustomDataSet*>(link->Owner());
        if (other && other != this && other->FOpen) {
            FDidActivate = false;
            return;
        }
    }
    // Cleared so the next PrepareStatements prepares and reads field defs again.
    FInternalPrepared = false;
    FDidActivate = false;
    if (tr->Active()) tr->ApplyDefaultAction();
}

// Does nothing once prepared. A transaction it starts itself is ended on both the normal and the
// failing path.
void TPxoCustomDataSet::PrepareStatements() {
    if (FInternalPrepared) return;
    THourglass hourglass;
    EnsureConnected();
    const bool started = EnsureTransaction();
    try {
        FBase.CheckDatabase();
        FBase.CheckTransaction();
        if (FQSelect->SQL().Text().trimmed().isEmpty()) RaiseClientError(42);
        if (!FQSelect->Prepared()) {
            FQSelect->ParamCheck = ParamCheck;
            FQSelect->Prepare();
        }
        // The write and refresh statements are prepared when first used: a dataset that only
        // shows rows never pays their round trips, and one the user may not write still reads.
        FInternalPrepared = true;
        // Must follow setting FInternalPrepared: InitFieldDefs calls back into PrepareStatements
        // while the flag is false.
        InitFieldDefs();
    } catch (...) {
        if (started) EndOwnTransaction();
        throw;
    }
    if (started) EndOwnTransaction();
}

// Raises while the cursor is open, so close first.
void TPxoCustomDataSet::UnprepareStatements() {
    if (!FInternalPrepared) return;
    if (FOpen) RaiseClientError(33);
    FieldDefs().Clear();
    FInternalPrepared = false;
}

// Called unprepared, it runs PrepareStatements, which returns here once prepared.
void TPxoCustomDataSet::InitFieldDefs() {
    if (!FInternalPrepared) {
        PrepareStatements();
        return;
    }
    FNeedsRefresh = false;
    // Read in the dataset's own transaction, which preparing started: no transaction of its own
    // to start and end for every open.
    TPxoSQL catalog;
    catalog.GoToFirstRecordOnExecute = false;
    catalog.SetDatabase(Database());
    catalog.SetTransaction(Transaction());
    try {
        FieldDefs().Clear();
        TPxoXSQLDA& columns = FQSelect->Current();
        // The mapping only grows; every entry is reset to 0, which marks a column with no field
        // def.
        if (static_cast<int>(FMappedFieldPosition.size()) < columns.Count())
            FMappedFieldPosition.resize(columns.Count(), 0);
        std::fill(FMappedFieldPosition.begin(), FMappedFieldPosition.end(), 0);
        TRelationCache relations(*Database(), catalog);
        const TextCodec& codec = Database()->Codec();
        const int dialect = Database()->SQLDialect();
        for (int i = 0; i < columns.Count(); ++i) {
            const XSQLVAR& v = *columns[i].Data();
            // Field numbers are one-based: column 0 becomes FieldNo 1.
            const int p = i + 1;
            const QString alias = NameOf(codec, v.aliasname, v.aliasname_length);
            const QString table = NameOf(codec, v.relname, v.relname_length);
            const QString column = NameOf(codec, v.sqlname, v.sqlname_length);
            // A set low bit in sqltype marks the column as nullable.
            const bool nullable = v.sqltype & 1;
            const bool hasOrigin = !table.isEmpty() && !column.isEmpty();
            // The origin goes to an existing field named after the column, even when that column
            // gets no def below.
            if (TField* f = FindField(column); f && hasOrigin)
                f->SetOrigin(QuoteIdentifierForDialect(dialect, table) + "." +
                             QuoteIdentifierForDialect(dialect, column));
            const TFieldShape shape = ShapeOf(v);
            // Unmapped types and the db key column are skipped, keeping mapped position 0.
            if (shape.DataType == ftUnknown || alias == kDBKeyAlias) continue;
            FMappedFieldPosition[i] = p;
            TFieldDef* def = FieldDefs().AddFieldDef();
            def->Name = alias;
            def->FieldNo = p;
            def->DataType = shape.DataType;
            def->Size = shape.Size;
            def->Precision = shape.Precision;
            def->SetRequired(!nullable);
            // Expressions with no table and column have nothing to look up in the catalog.
            if (!hasOrigin) continue;
            const TColumnFacts facts = relations.Facts(table, column);
            // A computed column is read-only and its value must be read back from the server; an
            // identity column is not required because the server fills it.
            if (facts.Computed) {
                def->Attributes |= faReadonly;
                def->InternalCalcField = true;
                FNeedsRefresh = true;
            } else if (facts.Identity) {
                def->SetRequired(false);  // the server fills it
                FNeedsRefresh = true;
            } else if (facts.Default) {
                if (!nullable) def->SetRequired(true);
            } else {
                FNeedsRefresh = true;
            }
        }
    } catch (...) {
        catalog.FreeHandle();
        throw;
    }
    catalog.FreeHandle();
}

// String and BCD fields use their own classes; every other type comes from the base dataset.
std::unique_ptr<TField> TPxoCustomDataSet::CreateFieldOfType(TFieldType dataType) {
    if (dataType == ftString) return std::make_unique<TPxoStringField>();
    if (dataType == ftBCD) return std::make_unique<TPxoBCDField>();
    return TDataSet::CreateFieldOfType(dataType);
}

// Connects, makes sure of a transaction and prepares before anything else; a statement that is not
// a select runs and returns without fields or cursor.
void TPxoCustomDataSet::InternalOpen() {
    THourglass hourglass;
    EnsureConnected();
    EnsureTransaction();
    if (FQSelect->SQL().Text().trimmed().isEmpty()) RaiseClientError(42);
    if (!FInternalPrepared) PrepareStatements();
    if (!SelectIsQuery()) {
        FQSelect->ExecQuery();  // runs once; no cursor opens
        return;
    }
    FCodec = &Database()->Codec();
    if (DefaultFields()) CreateFields();
    BindFields(true);
    for (int i = 0; i < FieldCount(); ++i) {
        TField* f = Fields()[i];
        // Only string fields still showing their byte size as display width and backed by a select
        // column are adjusted.
        if (f->DataType() != ftString || f->DisplayWidth() != f->Size() || f->FieldNo() <= 0) continue;
        const XSQLVAR& v = *FQSelect->Current()[f->FieldNo() - 1].Data();  // its width in characters
        // The low byte of sqlsubtype is taken as the character set: 40 bytes at 4 bytes per
        // character give a width of 10.
        f->SetDisplayWidth(v.sqllen / CharSetBytesPerCharacter(v.sqlsubtype & 0xFF));
    }
    // -1 places the cursor before the first row.
    FCurrentRecord = -1;
    FQSelect->ExecQuery();
    FOpen = FQSelect->Open();
    // The row layout, cache and empty model row are built from the opened cursor's columns; the
    // model row is what a buffer becomes at BOF or EOF.
    FLayout.Build(FQSelect->Current().AsXSQLDA(), kDBKeyAlias);
    FCache.Reset(&FLayout, FBufferChunks, FUniDirectional);
    FLayout.EmptyRow(FModelBuffer.Data);
    FModelBuffer.Blobs.assign(FLayout.BlobCount(), nullptr);
    // Counts calculated fields to size the model row's calculated slots.
    int calcFields = 0;
    for (int i = 0; i < FieldCount(); ++i) calcFields += Fields()[i]->FieldKind() == fkCalculated;
    FModelBuffer.Calc.assign(calcFields, TFieldValue());
    FModelBuffer.CalcPresent.assign(calcFields, false);
    // The old-values buffer starts as a copy of the empty model row.
    FOldBuffer = FModelBuffer;
}

// A transaction this dataset started is ended before the select closes.
void TPxoCustomDataSet::InternalClose() {
    if (FDidActivate) EndOwnTransaction();
    FQSelect->Close();
    FreeBlobStreams();
    ResetCaches();
    FOpen = false;
    BindFields(false);
    if (DefaultFields()) DestroyFields();
}

// Closes before unpreparing, since UnprepareStatements raises while the cursor is open.
void TPxoCustomDataSet::ReleaseCursor() {
    if (FOpen) InternalClose();
    if (FInternalPrepared) UnprepareStatements();
}

void TPxoCustomDataSet::DisconnectDataSet() {
    Close();
    UnprepareStatements();
}

// Only for statements that open no cursor; a select raises here. A transaction it starts is ended
// on both paths.
void TPxoCustomDataSet::RunExecSQL() {
    THourglass hourglass;
    EnsureConnected();
    const bool started = EnsureTransaction();
    try {
        if (FQSelect->SQL().Text().trimmed().isEmpty()) RaiseClientError(42);
        if (!FInternalPrepared) PrepareStatements();
        if (SelectIsQuery()) RaiseClientError(66);
        FQSelect->ExecQuery();
    } catch (...) {
        if (started) EndOwnTransaction();
        throw;
    }
    if (started) EndOwnTransaction();
}

// Appends the next server row at index FRecordCount and drops any blobs kept for that index.
bool TPxoCustomDataSet::FetchNext() {
    if (!FQSelect->Open() || FQSelect->Eof() || !FQSelect->Next()) return false;
    FCache.WriteFetched(FRecordCount, FQSelect->Current().AsXSQLDA());
    if (!FRowBlobs.empty()) FRowBlobs.erase(FRecordCount);
    ++FRecordCount;
    return true;
}

// Without a filter handler the row is read directly. With one, each row is read in the saved
// state, then shown to the handler in dsFilter state; a rejected row moves on in the same
// direction, and a rejected current row makes the search go backwards.
TGetResult TPxoCustomDataSet::GetRecord(TRecordBuffer* buffer, TGetMode mode, bool doCheck) {
    auto& row = *static_cast<TPxoRecord*>(buffer);
    if (!Filtered() || !OnFilterRecord) return GetRecordAt(row, mode, doCheck);
    const TDataSetState saved = SetTempState(dsFilter);
    TGetResult result;
    for (;;) {
        RestoreState(saved);
        result = GetRecordAt(row, mode, doCheck);
        SetTempState(dsFilter);
        if (result != grOK) break;
        FFilterBuffer = row;
        bool accept = true;
        try {
            OnFilterRecord(this, accept);
        } catch (...) {  // a failing filter accepts the row
        }
        if (accept) break;
        if (mode == gmCurrent) mode = gmPrior;
    }
    RestoreState(saved);
    return result;
}

// gmCurrent past the cached rows fetches until that index exists or rows run out, then takes the
// last row: with 3 rows, index 5 and nothing more to fetch, it ends on 2. gmNext on the last
// cached row fetches one more; gmPrior beyond FRecordCount is an error.
TGetResult TPxoCustomDataSet::GetRecordAt(TPxoRecord& buffer, TGetMode mode, bool) {
    TGetResult result = grOK;
    switch (mode) {
        case gmCurrent:
            if (FCurrentRecord < 0) {
                result = grBOF;
            } else if (FCurrentRecord >= FRecordCount) {
                while (FCurrentRecord >= FRecordCount && FetchNext()) {
                }
                FCurrentRecord = FRecordCount - 1;
                if (FCurrentRecord < 0) result = grEOF;
            }
            break;
        case gmNext:
            if (FCurrentRecord >= FRecordCount) {
                result = grEOF;
            } else if (FCurrentRecord == FRecordCount - 1 && !FetchNext()) {
                FCurrentRecord = FRecordCount;
                result = grEOF;
            } else {
                ++FCurrentRecord;
            }
            break;
        case gmPrior:
            if (FCurrentRecord <= 0) {
                FCurrentRecord = -1;
                result = grBOF;
            } else if (FCurrentRecord <= FRecordCount) {
                --FCurrentRecord;
            } else {
                result = grError;
            }
            break;
    }
    // A row that reads correctly may still be hidden, so movement goes on in the same direction.
    if (result == grOK) {
        ReadRecordFromCache(FCurrentRecord, buffer);
        result = SkipHiddenRecords(buffer, mode);
    }
    if (result == grOK) {
        TPxoRowLayout::SetBookmarkFlag(buffer.Row(), bfCurrent);
        GetCalcFields(&buffer);
    } else {
        // On failure the caller's buffer becomes the empty model row, flagged BOF or EOF.
        buffer = FModelBuffer;
        TPxoRowLayout::SetBookmarkFlag(buffer.Row(), result == grBOF ? bfBOF : bfEOF);
    }
    return result;
}

// Steps in the direction of the move until a visible row, fetching when it passes the cached rows;
// returns BOF or EOF when the rows run out.
TGetResult TPxoCustomDataSet::SkipHiddenRecords(TPxoRecord& buffer, TGetMode mode) {
    while (!IsRowVisible(buffer.Row())) {
        if (mode == gmPrior) {
            if (FCurrentRecord <= 0) {
                FCurrentRecord = -1;
                return grBOF;
            }
            --FCurrentRecord;
        } else {
            ++FCurrentRecord;
            if (FCurrentRecord >= FRecordCount && !FetchNext()) {
                FCurrentRecord = FRecordCount;
                return grEOF;
            }
        }
        ReadRecordFromCache(FCurrentRecord, buffer);
    }
    return grOK;
}

// Fetches every remaining row and places the cursor just past the last, so the next prior move
// lands on the last row.
void TPxoCustomDataSet::InternalLast() {
    while (FetchNext()) {
    }
    FCurrentRecord = FRecordCount;
}

// Nothing to do when no cursor is open or every row is fetched. Last fetches the rest and the
// bookmark returns to the row that was current; controls are re-enabled on both paths.
void TPxoCustomDataSet::FetchAll() {
    if (!FQSelect->Open() || FQSelect->Eof()) return;
    THourglass hourglass;
    DisableControls();
    try {
        const TBookmark bookmark = GetBookmark();
        Last();
        GotoBookmark(bookmark);
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

// Sequenced only when no cursor is open or every row has been fetched.
bool TPxoCustomDataSet::IsSequenced() {
    return !FQSelect->Open() || FQSelect->Eof();
}

// Counts fetched rows only, less deleted ones, so it grows as rows are fetched.
int TPxoCustomDataSet::RecordCount() {
    return FRecordCount - FDeletedRecords;
}

// One-based, taken from the record number stored in the active row.
int TPxoCustomDataSet::RecNo() {
    if (!Active() || !RecordInBuffer()) return 0;
    return TPxoRowLayout::RecordNumber(ActiveRecord()->Row()) + 1;
}

// Clamped to at least 1; a value beyond the fetched rows fetches everything first and then clamps:
// 50 with 30 rows gives 30. Moving back needs a bidirectional dataset.
void TPxoCustomDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    if (value < 1) value = 1;
    if (value > FRecordCount) {
        while (FetchNext()) {
        }
        if (value > FRecordCount) value = FRecordCount;
    }
    if (value == RecNo()) return;
    if (value < RecNo()) CheckBiDirectional();
    Fire(BeforeScroll, this);
    FCurrentRecord = value - 1;
    Resync();
    Fire(AfterScroll, this);
}
