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
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    TPxoTransaction* transaction = tr ? tr : PxoDatabase.FindDefaultTransaction();
    if (!transaction) RaiseClientError(25);
    // A transaction the read started ends with it, as a dataset's does.
    const bool started = !transaction->Active();
    if (started) transaction->StartTransaction();
    try {
        TExtractQuery query(PxoDatabase, *transaction, sql);
        for (query.ExecQuery(); !query.Eof(); query.Next()) row(query);
    } catch (...) {
        if (started) QuietCleanUp([&] { transaction->ApplyDefaultAction(); });
        throw;
    }
    if (started) transaction->ApplyDefaultAction();
}

QStringList TfdmPxo::ReadColumn(const QString& sql, const QString& column, TPxoTransaction* tr) {
    QStringList values;
    ForEachRow(
        sql, [&](TExtractRows& row) { values << Text(row, column); }, tr);
    return values;
}

bool TfdmPxo::FillList(TStringList& list, const QStringList& lines, bool clear) {
    list.BeginUpdate();
    if (clear) list.Clear();
    list.AddStrings(lines);
    list.EndUpdate();
    return list.Count() > 0;
}

QStringList TfdmPxo::IndexColumns(const QString& index) {
    return ReadColumn(S::FieldsIndex(index), "rdb$field_name");
}

// Without a connection and without the file there is no database to read them from.
bool TfdmPxo::GetCharSet(TStringList& CharSet) {
    if (!PxoDatabase.Connected()) {
        if (!uConfigXML::LoadCharSetList(folderRootDirectory, CharSet)) RaiseClientError(24);
        return true;
    }
    FillList(CharSet, ReadColumn(S::CharSets(), "rdb$character_set_name"), false);
    return true;
}

bool TfdmPxo::GetCollate(TStringList& Collate) {
    if (!PxoDatabase.Connected()) {
        if (!uConfigXML::LoadCollationList(folderRootDirectory, Collate)) RaiseClientError(24);
        return true;
    }
    FillList(Collate, ReadColumn(S::Collations(), "rdb$collation_name"), false);
    return true;
}

bool TfdmPxo::GetTableNames(TStringList& AStrList, const QString& AFlag) {
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    FillList(AStrList, ReadColumn(S::TableNames(AFlag), "rdb$relation_name", &FCatalogTransaction), true);
    return true;
}

bool TfdmPxo::GetRoleNames(TStringList& Role) {
    if (!PxoDatabase.Connected()) PxoDatabase.Open();
    const QString sql = CheckForTable("RDB$ROLES")
                            ? ObjectCatalogStatements::RoleList(CheckFieldNameTable("RDB$SYSTEM_FLAG", "RDB$ROLES"))
                            : QString();  // the library refuses the empty text
    FillList(Role, ReadColumn(sql, "rdb$role_name", &FCatalogTransaction), false);
    return true;
}

bool TfdmPxo::GetViewNames(TStringList& View) {
    FillList(View, PxoDatabase.Connected() ? ReadColumn(S::ViewNames(), "rdb$relation_name") : QStringList(), true);
    return true;
}

bool TfdmPxo::GetProcedureNames(TStringList& Proc) {
    FillList(Proc, ReadColumn(S::ProcedureNames(HasPackages()), "rdb$procedure_name"), true);
    return true;
}

bool TfdmPxo::GetTriggerNames(TStringList& Trig) {
    FillList(Trig, ReadColumn(S::TriggerNames(), "rdb$trigger_name"), true);
    return true;
}

bool TfdmPxo::GetUserNames(TStringList& User) {
    const bool securityTable = CheckForTable("SEC$USERS");
    FillList(User, QStringList{"PUBLIC"} + ReadColumn(S::UserNames(securityTable), "user_name"), false);
    return securityTable;
}

bool TfdmPxo::GetDomainNames(TStringList& AStrList) {
    FillList(AStrList, ReadColumn(S::DomainNames(), "rdb$field_name"), false);
    return true;
}

bool TfdmPxo::GetSequenceNames(TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(ObjectCatalogStatements::SequenceList(), "rdb$generator_name"), true);
}

bool TfdmPxo::GetExceptionNames(TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::ExceptionNames(), "rdb$exception_name"), true);
}

bool TfdmPxo::GetFunctionNames(TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::FunctionNames(HasPackages()), "rdb$function_name"), true);
}

bool TfdmPxo::GetTriggersTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::TriggersTable(ATable), "rdb$trigger_name"), true);
}

bool TfdmPxo::GetUserIndicesTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::UserIndicesTable(ATable), "objName"), true);
}

bool TfdmPxo::GetConstraintsCheckTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::ConstraintsCheckTable(ATable), "objName"), true);
}

bool TfdmPxo::GetForeignKeysTable(const QString& ATable, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::ForeignKeysTable(ATable), "objName"), false);
}

QString TfdmPxo::GetRolesUser(const QString& AUser) {
    if (!PxoDatabase.Connected() || !CheckForTable("RDB$USER_PRIVILEGES")) return {};
    QString roles;
    for (const QString& role : ReadColumn(S::RolesUser(AUser), "rdb$relation_name")) roles += role + ",";
    return roles;
}

QString TfdmPxo::GetCharSetName() {
    return GetCharSetName(PxoDatabase);
}

QString TfdmPxo::GetCharSetName(TPxoDatabase& AConn) {
    if (!AConn.Connected()) return {};
    TPxoQuery query;
    query.SetDatabase(&AConn);
    query.SetSQL({S::CharSetName()});
    query.Open();
    return query.IsEmpty() ? QString() : TrimBlanks(query.FieldByName("rdb$character_set_name")->AsString());
}

bool TfdmPxo::CheckForTable(const QString& ATable) {
    try {
        bool found = false;
        ForEachRow(S::CheckForTable(ATable), [&](TExtractRows&) { found = true; });
        return found;
    } catch (const EPxoError& e) {
        // A connection gone is no answer about the table: whoever asked must say so, not go on
        // as if the table were missing (an empty list of users, say).
        if (FailureCauses::ConnectionLost(e)) throw;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfdmPxo::HasPackages() {
    return PxoDatabase.ODSMajorVersion() >= 12;
}

bool TfdmPxo::CheckFieldNameTable(const QString& AField, const QString& ATable, TPxoDatabase* ADatabase) {
    const std::unique_ptr<TPxoQuery> query = ADatabase ? InstanciaQuery(*ADatabase) : InstanciaQuery();
    query->SetSQL({S::RelationFieldNames(ATable)});
    query->Open();
    const QString wanted = TrimBlanks(AField).toLower();
    for (; !query->Eof(); query->Next())
        if (TrimBlanks(query->FieldByName("rdb$field_name")->AsString()).toLower() == wanted) return true;
    return false;
}

bool TfdmPxo::HasPrecisionAndScale() {
    const QStringList columns = ReadColumn(S::RelationFieldNames("RDB$FIELDS"), "rdb$field_name");
    return columns.contains(QStringLiteral("RDB$FIELD_PRECISION")) &&
           columns.contains(QStringLiteral("RDB$FIELD_SCALE"));
}

TfdmPxo::TRolesCatalog TfdmPxo::RolesCatalog(TPxoTransaction* tr) {
    const QStringList columns = ReadColumn(S::RolesColumns(), "rdb$field_name", tr);
    if (columns.isEmpty()) return TRolesCatalog::NoTable;
    return columns.contains(QStringLiteral("RDB$SYSTEM_FLAG")) ? TRolesCatalog::WithFlag : TRolesCatalog::WithoutFlag;
}

bool TfdmPxo::IsTableArray(const QString& ATable, const QString& AFlag) {
    bool array = false;
    ForEachRow(S::IsTableArray(ATable, AFlag), [&](TExtractRows& row) { array |= Number(row, "rdb$dimensions") > 0; });
    return array;
}

bool TfdmPxo::GetFieldsTable(const QString& ATable, const QString& AFlag, TStringList& AStrList) {
    return FillList(AStrList, ReadColumn(S::FieldsTable(ATable, AFlag), "rdb$field_name"), true);
}

QString TfdmPxo::GetFieldType(const QString& ATable, const QString& AField) {
    return ReadColumn(S::FieldType(ATable, AField), "rdb$type_name").value(0);
}

int TfdmPxo::GetFieldTypeInt(const QString& ATable, const QString& AField) {
    int type = 0;
    ForEachRow(S::FieldTypeInt(ATable, AField), [&](TExtractRows& row) {
        type = Number(row, "rdb$field_type");
        if (!Text(row, "rdb$computed_source").isEmpty()) type += 1000;
    });
    return type;
}

QString TfdmPxo::GetKeyFields(const QString& ATable, const QString& ASeparator) {
    return ReadColumn(S::KeyFields(ATable), "rdb$field_name").join(ASeparator);
}

QString TfdmPxo::GetDDLView(const QString& AView) {
    QString source;
    ForEachRow(S::DDLView(AView), [&](TExtractRows& row) { source = row.AsString("rdb$view_source"); });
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
        if (found.isEmpty()) found = Text(row, "rdb$relation_name") + ";" + Text(row, "rdb$index_name");
    });
    return found;
}

QString TfdmPxo::GetColumnFK(const QString& AIndex, const QString& AField) {
    return CatalogName(ExecutaQuery(S::ColumnFK(AIndex, AField)));
}

int TfdmPxo::GetPositionColumnFK(const QString& AIndex, const QString& AField) {
    int position = -1;
    ForEachRow(S::PositionColumnFK(AIndex, AField), [&](TExtractRows& row) {
        if (position < 0) position = Number(row, "rdb$field_position");
    });
    return position;
}

QString TfdmPxo::GetColumnPK(const QString& AIndex, int APosition) {
    return CatalogName(ExecutaQuery(S::ColumnPK(AIndex, APosition)));
}

QString TfdmPxo::GetFlagUnique(const QString& AIndex, const QString& AColumn) {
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
        if (trigger.isEmpty() && row.AsString("rdb$trigger_source").toLower().contains("gen_id"))
            trigger = Text(row, "rdb$trigger_name");
    });
    return trigger;
}

QString TfdmPxo::GetLastGenId(const QString& ATrigger) {
    if (!PxoDatabase.Connected() || TrimBlanks(ATrigger).isEmpty()) return {};
    return CatalogName(ExecutaQuery(S::TriggerGenerator(ATrigger)));
}

QString TfdmPxo::GetDatabaseODS(const QString& ADirFB, const QString& ABanco, const QString& AUser,
                                const QString& APass, bool AMsg) {
    TStringList header;
    GetDatabaseHeader(ADirFB, ABanco, AUser, APass, header, AMsg);
    const QString version = DataModuleTexts::HeaderODSVersion(header.Lines());
    ODSMajorVersion = StrToIntDef(ExtractField(version, 1, "."), 0);
    ODSMinorVersion = StrToIntDef(ExtractField(version, 2, "."), 0);
    return QString::number(ODSMajorVersion) + "." + QString::number(ODSMinorVersion);
}

QString TfdmPxo::GetMonitorODS(const QString& ADirFB, const QString& ABanco, const QString& AUser, const QString& APass,
                               bool AMsg) {
    ODSMajorVersion = 0;
    ODSMinorVersion = 0;
    if (!CheckForTable("MON$DATABASE")) return GetDatabaseODS(ADirFB, ABanco, AUser, APass, AMsg);
    QString result;
    ForEachRow(S::MonitorODS(), [&](TExtractRows& row) {
        ODSMajorVersion = Number(row, "mon$ods_major");
        ODSMinorVersion = Number(row, "mon$ods_minor");
        result = QString::number(ODSMajorVersion) + "." + QString::number(ODSMinorVersion);
    });
    return result;
}

namespace {

DataModuleTexts::TMonitorRow MonitorRow(TExtractRows& row) {
    DataModuleTexts::TMonitorRow m;
    m.DatabaseName = Text(row, "mon$database_name");
    m.PageSize = Text(row, "mon$page_size");
    m.ODSMajor = Text(row, "mon$ods_major");
    m.ODSMinor = Text(row, "mon$ods_minor");
    m.OldestTransaction = Text(row, "mon$oldest_transaction");
    m.OldestActive = Text(row, "mon$oldest_active");
    m.OldestSnapshot = Text(row, "mon$oldest_snapshot");
    m.NextTransaction = Text(row, "mon$next_transaction");
    m.PageBuffers = Text(row, "mon$page_buffers");
    m.SQLDialect = Text(row, "mon$sql_dialect");
    m.SweepInterval = Text(row, "mon$sweep_interval");
    m.CreationDate = Text(row, "mon$creation_date");
    m.Pages = Text(row, "mon$pages");
    m.StatID = Text(row, "mon$stat_id");
    m.ShutdownMode = Number(row, "mon$shutdown_mode");
    m.BackupState = Number(row, "mon$backup_state");
    m.ReadOnly = Number(row, "mon$read_only") == 1;
    m.ForcedWrites = Number(row, "mon$forced_writes") == 1;
    m.ReserveSpace = Number(row, "mon$reserve_space") == 1;
    return m;
}

}  // namespace

bool TfdmPxo::GetMonitorHeader(const QString& ADirFB, const QString& ABanco, TStringList& AStrList, bool) {
    if (!CheckForTable("MON$DATABASE")) return GetDatabaseHeader(ADirFB, ABanco, {}, {}, AStrList, true);
    ForEachRow(S::MonitorDatabase(),
               [&](TExtractRows& row) { AStrList.AddStrings(DataModuleTexts::MonitorHeaderLines(MonitorRow(row))); });
    return AStrList.Count() > 0;
}

QString TfdmPxo::GetDatabaseInfo(const QString& ADirFB, const QString& ABanco) {
    DataModuleTexts::TDatabaseInfoValues values;
    if (CheckForTable("MON$DATABASE")) {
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
        values = DataModuleTexts::InfoFromHeader(header.Lines());
    }
    values.CharSet = TrimBlanks(ExecutaQuery(S::DefaultCharSet()));
    values.Collation = TrimBlanks(ExecutaQuery(S::DefaultCollation()));
    return DataModuleTexts::DatabaseInfoText(values);
}
