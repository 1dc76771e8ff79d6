// dblib/services/PxoBackupRestoreService.h — backup and restore through the services manager.
#pragma once
#include "PxoServices.h"

enum class TBackupOption {
    IgnoreChecksums,
    IgnoreLimbo,
    MetadataOnly,
    NoGarbageCollection,
    OldMetadataDesc,
    NonTransportable,
    ConvertExtTables
};
using TBackupOptions = TPxoSet<TBackupOption>;

enum class TRestoreOption {
    DeactivateIndexes,
    NoShadow,
    NoValidityCheck,
    OneRelationAtATime,
    Replace,
    CreateNewDB,
    UseAllSpace,
    FixFssMetadata,
    FixFssData
};
using TRestoreOptions = TPxoSet<TRestoreOption>;

class TPxoBackupRestoreService : public TPxoControlAndQueryService {
    Q_OBJECT
public:
    using TPxoControlAndQueryService::TPxoControlAndQueryService;

    bool Verbose = false;
};

class TPxoBackupService : public TPxoBackupRestoreService {
    Q_OBJECT
public:
    using TPxoBackupRestoreService::TPxoBackupRestoreService;

    // One line per backup file: the path, or the path, "=" and its length in bytes.
    TStringList& BackupFile() { return FBackupFile; }
    void SetBackupFile(const QStringList& Value) { FBackupFile.Assign(Value); }
    int BlockingFactor = 0;
    QString DatabaseName;
    TBackupOptions Options;

protected:
    void BuildStartParams() override;  // client error 94 without a database name

private:
    TStringList FBackupFile;
};

class TPxoRestoreService : public TPxoBackupRestoreService {
    Q_OBJECT
public:
    using TPxoBackupRestoreService::TPxoBackupRestoreService;

    TStringList& BackupFile() { return FBackupFile; }
    void SetBackupFile(const QStringList& Value) { FBackupFile.Assign(Value); }
    // One line per database file: the path, or the path, "=" and its length in pages.
    TStringList& DatabaseName() { return FDatabaseName; }
    void SetDatabaseName(const QStringList& Value) { FDatabaseName.Assign(Value); }
    TRestoreOptions Options{TRestoreOption::CreateNewDB};
    int PageBuffers = 0;
    int PageSize = 0;
    QString FixCharset;  // sent only with FixFssMetadata or FixFssData

protected:
    void BuildStartParams() override;

private:
    TStringList FBackupFile;
    TStringList FDatabaseName;
};
