// foundation/datamodule/udmPxoCatalog.cpp — the data module's catalog lists, structure facts, and the
// database header, structure version and information texts.
#include "CatalogStatements.h"
#include "DataModuleTexts.h"
#include "FailureCauses.h"
#include "FormatSettings.h"
#include "ObjectCatalogStatements.h"
#include "Pxo.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "uConfigXML.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace S = CatalogStatements;

namespace {

QString Text(TExtractRows& row, const QString& column) {
    return row.Trimmed(column);
}

int Number(TExtractRows& row, const QString& column) {
    return row.AsInteger(column);
}

}  // namespace

// A plain statement, not a dataset: a catalog read needs no field definitions, whose own catalog
// reads cost more round trips than the read itself.
void TfdmPxo::ForEachRow(const QString& sql, const std::function<void(TExtractRows&)>& row, TPxoTransaction* tr) {
    // Opens the connection on demand, so callers need not connect first, and uses the caller's
    // transaction when given, otherwise the database's default one; with neither it raises client
    // error 25.
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    TPxoTransaction* transaction = tr ? tr : PxoDatabase.FindDefaultTransaction();
    if (!transaction) RaiseClientError(25);
    // A transaction the read started ends with it, as a dataset's does.
    const bool started = !transaction->Active();
    if (started) transaction->StartTransaction();
    try {
        TExtractQuery query(PxoDatabase, *transaction, sql);
        // The callback sees the same row object once per result row, in query order, and must read
        // its values before the next step moves on.
        for (query.ExecQuery(); !query.Eof(); query.Next()) row(query);
    } catch (...) {
        // The cleanup runs quietly so that any failure while ending the transaction cannot replace
        // the original exception, which is then rethrown unchanged.
        if (started) QuietCleanUp([&] { transaction->ApplyDefaultAction(); });
        throw;
    }
    if (started) transaction->ApplyDefaultAction();
}

// Collects one trimmed value of the named column per row, in row order; no rows gives an empty
// list rather than an error.
QStringList TfdmPxo::ReadColumn(const QString& sql, const QString& column, TPxoTransaction* tr) {
    QStringList values;
    ForEachRow(
        sql, [&](TExtractRows& row) { values << Text(row, column); }, tr);
    return values;
}

// The update bracket keeps the list from reacting to each added line; the result counts entries
// after adding, so with clear false, lines already present make it true even when nothing was
// read.
bool TfdmPxo::FillList(TStringList& list, const QStringList& lines, bool clear) {
    list.BeginUpdate();
    if (clear) list.Clear();
    list.AddStrings(lines);
    list.EndUpdate();
    return list.Count() > 0;
}

QStringList TfdmPxo::IndexColumns(const QString& index) {
    // Column names of the index, one per row, as the statement returns them.
    return ReadColumn(S::FieldsIndex(index), "RDB$FIELD_NAME");
}

// Without a connection and without the file there is no database to read them from.
bool TfdmPxo::GetCharSet(TStringList& CharSet) {
    if (!PxoDatabase.Connected()) {
        // Falls back to the list saved in the configuration folder; if that cannot be loaded,
        // client error 24 is raised.
        if (!uConfigXML::LoadCharSetList(folderRootDirectory, CharSet)) RaiseClientError(24);
        return true;
    }
    // Appends without clearing, so the caller's existing entries stay ahead of the database's
    // character sets.
    FillList(CharSet, ReadColumn(S::CharSets(), "RDB$CHARACTER_SET_NAME"), false);
    return true;
}

bool TfdmPxo::GetCollate(TStringList& Collate) {
    if (!PxoDatabase.Connected()) {
        // Same fallback as the character sets: the configuration file, or client error 24 when it
        // is missing.
        if (!uConfigXML::LoadCollationList(folderRootDirectory, Collate)) RaiseClientError(24);
        return true;
    }
    FillList(Collate, ReadColumn(S::Collations(), "RDB$COLLATION_NAME"), false);
    return true;
}

bool TfdmPxo::GetTableNames(TStringList& AStrList, const QString& AFlag) {
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    // Reads through the catalog transaction instead of the default one and replaces the list's
    // contents.
    FillList(AStrList, ReadColumn(S::TableNames(AFlag), "RDB$RELATION_NAME", &FCatalogTransaction), true);
    return true;
}

bool TfdmPxo::GetRoleNames(TStringList& Role) {
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    const QString sql = CheckForTable("RDB$ROLES")
                            ? ObjectCatalogStatements::RoleList(CheckFieldNameTable("RDB$SYSTEM_FLAG", "RDB$ROLES"))
                            : QString();  // the library refuses the empty text
    // Roles are appended rather than replacing the list's contents.
    FillList(Role, ReadColumn(sql, "RDB$ROLE_NAME", &FCatalogTransaction), false);
    return true;
}

bool TfdmPxo::GetViewNames(TStringList& View) {
    // Without a connection the list is only cleared; this method never opens the database, unlike
    // the other lists, which connect through ForEachRow.
    FillList(View, PxoDatabase.Connected() ? ReadColumn(S::ViewNames(), "RDB$RELATION_NAME") : QStringList(), true);
    return true;
}

bool TfdmPxo::GetProcedureNames(TStringList& Proc) {
    // The statement is chosen by whether the structure version supports packages.
    FillList(Proc, ReadColumn(S::ProcedureNames(HasPackages()), "RDB$PROCEDURE_NAME"), true);
    return true;
}

bool TfdmPxo::GetTriggerNames(TStringList& Trig) {
    FillList(Trig, ReadColumn(S::TriggerNames(), "RDB$TRIGGER_NAME"), true);
    return true;
}

bool TfdmPxo::GetUserNames(TStringList& User) {
    const bool securityTable = CheckForTable("SEC$USERS");
    // PUBLIC is always the first name added; the result reports whether SEC$USERS exists, not
    // whether any user was found.
    FillList(User, QStringList{"PUBLIC"} + ReadColumn(S::UserNames(securityTable), "USER_NAME"), false);
    return securityTable;
}

bool TfdmPxo::GetDomainNames(TStringList& AStrList) {
    FillList(AStrList, ReadColumn(S::DomainNames(), "RDB$FIELD_NAME"), false);
    return true;
}

bool TfdmPxo::GetSequenceNames(TStringList& AStrList) {
    // True only when the list ends up non-empty, since it is cleared first.
    return FillList(AStrList, ReadColumn(ObjectCatalogStatements::SequenceList(), "RDB$GENERATOR_NAME"), true);
}

bool TfdmPxo::GetExceptionNames(TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::ExceptionNames(), "RDB$EXCEPTION_NAME"), true);
}

bool TfdmPxo::GetFunctionNames(TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::FunctionNames(HasPackages()), "RDB$FUNCTION_NAME"), true);
}

bool TfdmPxo::GetTriggersTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::TriggersTable(ATable), "RDB$TRIGGER_NAME"), true);
}

bool TfdmPxo::GetUserIndicesTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::UserIndicesTable(ATable), "OBJNAME"), true);
}

bool TfdmPxo::GetConstraintsCheckTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::ConstraintsCheckTable(ATable), "OBJNAME"), true);
}

bool TfdmPxo::GetForeignKeysTable(const QString& ATable, TStringList& AStrList) {
    // Unlike the other per-table lists, this one appends, so repeated calls accumulate names.
    return FillList(AStrList, ReadColumn(S::ForeignKeysTable(ATable), "OBJNAME"), false);
}

QString TfdmPxo::GetRolesUser(const QString& AUser) {
    // Without a connection or the privileges table, the answer is an empty string.
    if (!PxoDatabase.Connected() || !CheckForTable("RDB$USER_PRIVILEGES")) return {};
    QString roles;
    // Every role is followed by a comma, including the last: roles A and B give "A,B,".
    for (const QString& role : ReadColumn(S::RolesUser(AUser), "RDB$RELATION_NAME")) roles += role + ",";
    return roles;
}

QString TfdmPxo::GetCharSetName() {
    return GetCharSetName(PxoDatabase);
}

// Uses a dataset on the given connection rather than ForEachRow, so it works for a connection
// other than PxoDatabase; only the first row is read, and an unconnected or empty result gives an
// empty string.
QString TfdmPxo::GetCharSetName(TPxoDatabase& AConn) {
    if (!AConn.Connected()) return {};
    TPxoQuery query;
    query.SetDatabase(&AConn);
    query.SetSQL({S::CharSetName()});
    query.Open();
    return query.IsEmpty() ? QString() : TrimBlanks(query.FieldByName("RDB$CHARACTER_SET_NAME")->AsString());
}

bool TfdmPxo::CheckForTable(const QString& ATable) {
    try {
        bool found = false;
        // Any returned row means the table exists; the row content is not inspected.
        ForEachRow(S::CheckForTable(ATable), [&](TExtractRows&) { found = true; });
        return found;
    } catch (const EPxoError& e) {
        // A connection gone is no answer about the table: whoever asked must say so, not go on
        // as if the table were missing (an empty list of users, say).
        if (FailureCauses::ConnectionLost(e)) throw;
        return false;
    } catch (const std::exception&) {
        // Other failures, such as a malformed statement, are treated as the table being absent.
        return false;
    }
}

bool TfdmPxo::HasPackages() {
    // Structure major version 12 or later is treated as having packages.
    return PxoDatabase.ODSMajorVersion() >= 12;
}

bool TfdmPxo::CheckFieldNameTable(const QString& AField, const QString& ATable, TPxoDatabase* ADatabase) {
    // Queries the given database when one is passed, otherwise the default one; the query is
    // released on every return path.
    const std::unique_ptr<TPxoQuery> query = ADatabase ? InstanciaQuery(*ADatabase) : InstanciaQuery();
    query->SetSQL({S::RelationFieldNames(ATable)});
    query->Open();
    for (; !query->Eof(); query->Next())
        if (SameName(query->FieldByName("RDB$FIELD_NAME")->AsString(), AField)) return true;
    return false;
}

bool TfdmPxo::HasPrecisionAndScale() {
    const QStringList columns = ReadColumn(S::RelationFieldNames("RDB$FIELDS"), "RDB$FIELD_NAME");
    // Both columns must be present, matched exactly as written; either one alone gives false.
    return columns.contains(QStringLiteral("RDB$FIELD_PRECISION")) &&
           columns.contains(QStringLiteral("RDB$FIELD_SCALE"));
}

TfdmPxo::TRolesCatalog TfdmPxo::RolesCatalog(TPxoTransaction* tr) {
    const QStringList columns = ReadColumn(S::RolesColumns(), "RDB$FIELD_NAME", tr);
    // No column rows at all is read as the roles table being absent.
    if (columns.isEmpty()) return TRolesCatalog::NoTable;
    return columns.contains(QStringLiteral("RDB$SYSTEM_FLAG")) ? TRolesCatalog::WithFlag : TRolesCatalog::WithoutFlag;
}

bool TfdmPxo::IsTableArray(const QString& ATable, const QString& AFlag) {
    bool array = false;
    // True if any returned column has one or more dimensions; no rows gives false.
    ForEachRow(S::IsTableArray(ATable, AFlag), [&](TExtractRows& row) { array |= Number(row, "RDB$DIMENSIONS") > 0; });
    return array;
}

bool TfdmPxo::GetFieldsTable(const QString& ATable, const QString& AFlag, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::FieldsTable(ATable, AFlag), "RDB$FIELD_NAME"), true);
}

QString TfdmPxo::GetFieldType(const QString& ATable, const QString& AField) {
    // First row's type name, or an empty string when the statement returns no rows.
    return ReadColumn(S::FieldType(ATable, AField), "RDB$TYPE_NAME").value(0);
}

int TfdmPxo::GetFieldTypeInt(const QString& ATable, const QString& AField) {
    int type = 0;
    ForEachRow(S::FieldTypeInt(ATable, AField), [&](TExtractRows& row) {
        type = Number(row, "RDB$FIELD_TYPE");
        // A computed column is marked by adding 1000: a field type of 8 with a computed source
        // gives 1008; with several rows the last one wins, and no rows give 0.
        if (!Text(row, "RDB$COMPUTED_SOURCE").isEmpty()) type += 1000;
    });
    return type;
}

QString TfdmPxo::GetKeyFields(const QString& ATable, const QString& ASeparator) {
    // Key columns in row order joined by the separator: ID and CODE with ", " give "ID, CODE"; no
    // key gives an empty string.
    return ReadColumn(S::KeyFields(ATable), "RDB$FIELD_NAME").join(ASeparator);
}

QString TfdmPxo::GetDDLView(const QString& AView) {
    QString source;
    // The source is taken untrimmed, and with several rows the last one is kept.
    ForEachRow(S::DDLView(AView), [&](TExtractRows& row) { source = row.AsString("RDB$VIEW_SOURCE"); });
    return source;
}

QString TfdmPxo::GetConstraintPK(const QString& ATable) {
    return CatalogName(ExecutaQuery(S::ConstraintPK(ATable)));
}

QString TfdmPxo::GetIndexPK(const QString& ATable) {
    return CatalogName(ExecutaQuery(S::IndexPK(ATable)));
}

QString TfdmPxo::GetConstraintFK(const QString& AIndex) {
    return CatalogName(ExecutaQuery(S::ConstraintFK(AIndex)));
}

QString TfdmPxo::GetReferencedFK(const QString& ATable, const QString& AColumn) {
    QString found;
    ForEachRow(S::ReferencedFK(ATable, AColumn), [&](TExtractRows& row) {
        // Only the first matching row is kept, as "table;index".
        if (found.isEmpty()) found = Text(row, "RDB$RELATION_NAME") + ";" + Text(row, "RDB$INDEX_NAME");
    });
    return found;
}

QString TfdmPxo::GetColumnFK(const QString& AIndex, const QString& AField) {
    return CatalogName(ExecutaQuery(S::ColumnFK(AIndex, AField)));
}

int TfdmPxo::GetPositionColumnFK(const QString& AIndex, const QString& AField) {
    // -1 means no row matched; otherwise the first row's position is kept.
    int position = -1;
    ForEachRow(S::PositionColumnFK(AIndex, AField), [&](TExtractRows& row) {
        if (position < 0) position = Number(row, "RDB$FIELD_POSITION");
    });
    return position;
}

QString TfdmPxo::GetColumnPK(const QString& AIndex, int APosition) {
    return CatalogName(ExecutaQuery(S::ColumnPK(AIndex, APosition)));
}

QString TfdmPxo::GetFlagUnique(const QString& AIndex, const QString& AColumn) {
    // The flag comes back trimmed of blanks, as the first value ExecutaQuery returns.
    return TrimBlanks(ExecutaQuery(S::FlagUnique(AIndex, AColumn)));
}

QString TfdmPxo::GetFlagUniqueX(const QString& ATable, const QString& AColumn, const QString& AConstraintType) {
    return TrimBlanks(ExecutaQuery(S::FlagUniqueX(ATable, AColumn, AConstraintType)));
}

QString TfdmPxo::GetFieldsIndex(const QString& AIndex) {
    return IndexColumns(AIndex).join(", ");
}

QString TfdmPxo::GetParentTableSingle(const QString& AIndex) {
    return CatalogName(ExecutaQuery(S::ParentTableSingle(AIndex)));
}

QString TfdmPxo::GetParentTable(const QString& ATable, const QString& AIndex, const QString& AConstraint) {
    return CatalogName(ExecutaQuery(S::ParentTable(ATable, AIndex, AConstraint)));
}

QString TfdmPxo::CheckGenId(const QString& ATable) {
    if (!PxoDatabase.Connected()) return {};
    QString trigger;
    ForEachRow(S::TableTriggerSources(ATable), [&](TExtractRows& row) {
        // The first trigger whose source contains gen_id, in any letter case, is reported; none
        // gives an empty string.
        if (trigger.isEmpty() && row.AsString("RDB$TRIGGER_SOURCE").toLower().contains("gen_id"))
            trigger = Text(row, "RDB$TRIGGER_NAME");
    });
    return trigger;
}

QString TfdmPxo::GetLastGenId(const QString& ATrigger) {
    // A blank trigger name returns at once without querying.
    if (!PxoDatabase.Connected() || TrimBlanks(ATrigger).isEmpty()) return {};
    return CatalogName(ExecutaQuery(S::TriggerGenerator(ATrigger)));
}

QString TfdmPxo::GetDatabaseODS(const QString& ADirFB, const QString& ABanco, const QString& AUser,
                                const QString& APass, bool AMsg) {
    TStringList header;
    GetDatabaseHeader(ADirFB, ABanco, AUser, APass, header, AMsg);
    // The version text is expected as "major.minor"; a missing or non-numeric part becomes 0, so
    // "12.0" gives 12 and 0, and no version at all gives "0.0".
    const QString version = DataModuleTexts::HeaderODSVersion(header.Lines());
    // Stores the parsed numbers in the data module's own version fields as well as returning them.
    ODSMajorVersion = StrToIntDef(ExtractField(version, 1, "."), 0);
    ODSMinorVersion = StrToIntDef(ExtractField(version, 2, "."), 0);
    return QString::number(ODSMajorVersion) + "." + QString::number(ODSMinorVersion);
}

QString TfdmPxo::GetMonitorODS(const QString& ADirFB, const QString& ABanco, const QString& AUser, const QString& APass,
                               bool AMsg) {
    // Reset first so that a monitoring table with no rows leaves 0.0 behind and returns an empty
    // string.
    ODSMajorVersion = 0;
    ODSMinorVersion = 0;
    // Without the monitoring table, the version is read from the database header instead.
    if (!CheckForTable("MON$DATABASE")) return GetDatabaseODS(ADirFB, ABanco, AUser, APass, AMsg);
    QString result;
    ForEachRow(S::MonitorODS(), [&](TExtractRows& row) {
        ODSMajorVersion = Number(row, "MON$ODS_MAJOR");
        ODSMinorVersion = Number(row, "MON$ODS_MINOR");
        result = QString::number(ODSMajorVersion) + "." + QString::number(ODSMinorVersion);
    });
    return result;
}

namespace {

// Text values are trimmed; the three flags count as set only when their value is exactly 1.
DataModuleTexts::TMonitorRow MonitorRow(TExtractRows& row) {
    DataModuleTexts::TMonitorRow m;
    m.DatabaseName = Text(row, "MON$DATABASE_NAME");
    m.PageSize = Text(row, "MON$PAGE_SIZE");
    m.ODSMajor = Text(row, "MON$ODS_MAJOR");
    m.ODSMinor = Text(row, "MON$ODS_MINOR");
    m.OldestTransaction = Text(row, "MON$OLDEST_TRANSACTION");
    m.OldestActive = Text(row, "MON$OLDEST_ACTIVE");
    m.OldestSnapshot = Text(row, "MON$OLDEST_SNAPSHOT");
    m.NextTransaction = Text(row, "MON$NEXT_TRANSACTION");
    m.PageBuffers = Text(row, "MON$PAGE_BUFFERS");
    m.SQLDialect = Text(row, "MON$SQL_DIALECT");
    m.SweepInterval = Text(row, "MON$SWEEP_INTERVAL");
    m.CreationDate = Text(row, "MON$CREATION_DATE");
    m.Pages = Text(row, "MON$PAGES");
    m.StatID = Text(row, "MON$STAT_ID");
    m.ShutdownMode = Number(row, "MON$SHUTDOWN_MODE");
    m.BackupState = Number(row, "MON$BACKUP_STATE");
    m.ReadOnly = Number(row, "MON$READ_ONLY") == 1;
    m.ForcedWrites = Number(row, "MON$FORCED_WRITES") == 1;
    m.ReserveSpace = Number(row, "MON$RESERVE_SPACE") == 1;
    return m;
}

}  // namespace

bool TfdmPxo::GetMonitorHeader(const QString& ADirFB, const QString& ABanco, TStringList& AStrList, bool) {
    // Falls back to the header with empty user and password and messages enabled; the last
    // parameter is ignored.
    if (!CheckForTable("MON$DATABASE")) return GetDatabaseHeader(ADirFB, ABanco, {}, {}, AStrList, true);
    ForEachRow(S::MonitorDatabase(),
               [&](TExtractRows& row) { AStrList.AddStrings(DataModuleTexts::MonitorHeaderLines(MonitorRow(row))); });
    // Lines are appended without clearing, so earlier contents also make the result true.
    return AStrList.Count() > 0;
}

QString TfdmPxo::GetDatabaseInfo(const QString& ADirFB, const QString& ABanco) {
    DataModuleTexts::TDatabaseInfoValues values;
    if (CheckForTable("MON$DATABASE")) {
        // With several rows, each one overwrites the values of the previous one.
        ForEachRow(S::MonitorDatabase(), [&](TExtractRows& row) {
            const DataModuleTexts::TMonitorRow m = MonitorRow(row);
            values.CreationDate = m.CreationDate;
            values.PageSize = m.PageSize;
            values.PageBuffers = m.PageBuffers;
            values.SQLDialect = m.SQLDialect;
            values.Pages = m.Pages;
            values.NextTransaction = m.NextTransaction;
            values.SweepInterval = m.SweepInterval;
        });
    } else {
        TStringList header;
        GetDatabaseHeader(ADirFB, ABanco, {}, {}, header, false);
        // Without monitoring data, every value comes from the parsed header text.
        values = DataModuleTexts::InfoFromHeader(header.Lines());
    }
    // Character set and collation are always queried, whichever source supplied the other values.
    values.CharSet = TrimBlanks(ExecutaQuery(S::DefaultCharSet()));
    values.Collation = TrimBlanks(ExecutaQuery(S::DefaultCollation()));
    return DataModuleTexts::DatabaseInfoText(values);
}
