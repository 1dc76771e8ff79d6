// main/maintenance/BackupRestoreOptions.h — what the backup and restore dialogs hand the services
// manager and gbak: the stored list of backup files, the size limits of those files, and the
// option boxes as service options and as gbak switches. Pure: nothing here runs anything.
#pragma once
#include <QList>
#include <QString>

#include "PxoBackupRestoreService.h"

// One backup file: its path and its size limit as typed ("2048M", "2g", "1500m", bytes).
struct TBackupFileRow {
    QString FileName;
    QString Size;
    bool operator==(const TBackupFileRow&) const = default;
};

namespace BackupFiles {

inline const QString kDefaultSize = QStringLiteral("2048M");
// The largest length the service takes for one file, and the size text that stands for it.
constexpr qint64 kMaxFileBytes = 2147483647;
inline const QString kMaxSizeText = QStringLiteral("2G");

// The stored setting: items of file name, "|" and size, joined by "#". Reading stops at the first
// empty item or item without a file name.
QList<TBackupFileRow> Parse(const QString& stored);
QString Join(const QList<TBackupFileRow>& rows);
// The row offered for a database without a stored list: its path with ".fbk" for its extension.
TBackupFileRow DefaultRow(const QString& databasePath);

// A file's length for the service: an empty size counts as "2000m"; "m" counts mebibytes and "g"
// gibibytes ("g" wins when the text holds both), no letter bytes; the number is the text's digits.
// Above kMaxFileBytes the length is kMaxFileBytes and capped is set. EConvertError when the digits
// are none or beyond a 32-bit integer.
struct TFileLength {
    qint64 Bytes = 0;
    bool Capped = false;
};
TFileLength FileLength(const QString& size);

}  // namespace BackupFiles

// The backup dialog's option boxes.
struct TBackupChoices {
    bool Transportable = true;      // "Formato transportável"
    bool MetadataOnly = false;      // "Apenas metadados"
    bool CollectGarbage = true;     // "Eliminar lixo"
    bool IgnoreLimbo = false;       // "Ignorar transações no limbo"
    bool ConvertExtTables = false;  // "Converter tabelas externas"
    bool VerifyChecksums = true;    // "Verificar integridade"
    bool OldMetadata = false;       // "Formato velho de dados"
};

// The restore dialog's option boxes.
struct TRestoreChoices {
    bool CreateShadows = false;      // "Criar arquivos sombra"
    bool CommitEachTable = false;    // "Commit após cada tabela"
    bool DeactivateIndexes = false;  // "Desativar índices"
    bool UseAllSpace = false;        // "Usar todo o espaço"
    bool Replace = false;            // "Sobrepor o banco"
    bool ValidityChecks = true;      // "Validar restrições"
    bool FixData = false;            // "Corrigir dados (fix_fss_data)"
    bool FixMetadata = false;        // "Corrigir metadados (fix_fss_metadata)"
    QString FixCharSet;              // the character set of both repairs
};

namespace BackupRestoreOptions {

TBackupOptions ServiceOptions(const TBackupChoices& c);
// Each switch with a leading blank: " -t" or " -nt", then " -m", " -g", " -l", " -co", " -ig", " -ol".
QString GbakSwitches(const TBackupChoices& c);

TRestoreOptions ServiceOptions(const TRestoreChoices& c);
// " -rep" or " -c", then " -k", " -o", " -i", " -use_all_space", " -n", " -fix_fss_data <set>",
// " -fix_fss_metadata <set>"; a repair's set that is blank, holds a blank or begins with "-" raises
// EToolArgumentError.
QString GbakSwitches(const TRestoreChoices& c);

}  // namespace BackupRestoreOptions
