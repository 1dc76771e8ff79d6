/*
 * Converts the stored backup-file setting to grid rows and back, and derives a default backup file
 * from a database path. It also turns a typed size into a byte length for the service, and maps
 * the backup and restore choices either to service option sets or to gbak switch strings. Each
 * function stands alone and keeps no state, and both roads read the same choice structs.
 */
#include "BackupRestoreOptions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "FirebirdToolCommands.h"
#include "FormatSettings.h"
#include "ztFuncs.h"

namespace BackupFiles {

// Items are split on "#", and each item gives a name and a size, so "a.fbk|2g#b.fbk|" yields two
// rows, the second with an empty size.
QList<TBackupFileRow> Parse(const QString& stored) {
    QList<TBackupFileRow> rows;
    if (stored.isEmpty()) return rows;
    for (const QString& item : stored.split('#')) {
        const QString name = ExtractField(item, 1, "|");
        // This breaks rather than skips, so rows after a gap are lost: "a|1##b|2" splits into
        // "a|1", "" and "b|2", and only "a" survives.
        if (item.isEmpty() || name.isEmpty()) break;
        rows.append({name, ExtractField(item, 2, "|")});
    }
    return rows;
}

// Parse reads this back as it was only while every row has a name, because a nameless row ends
// Parse's reading at that point.
QString Join(const QList<TBackupFileRow>& rows) {
    QStringList items;
    for (const TBackupFileRow& row : rows) items << row.FileName + "|" + row.Size;
    return items.join('#');
}

// For "/data/x.fdb" the suffix "fdb" and its dot are cut, giving "/data/x.fbk". A path with no
// suffix, such as "/data/x", just gains ".fbk".
TBackupFileRow DefaultRow(const QString& databasePath) {
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? databasePath : databasePath.left(databasePath.size() - suffix.size() - 1);
    return {base + ".fbk", kDefaultSize};
}

TFileLength FileLength(const QString& size) {
    // For example, "1500m" has no "g" but has an "m", so it is 1500 × 1048576 = 1572864000 bytes.
    // An empty size is read as 2000 mebibytes.
    const QString text = size.isEmpty() ? QStringLiteral("2000m") : size.toLower();
    qint64 unit = 1;
    if (text.contains('g'))
        unit = 1073741824;
    else if (text.contains('m'))
        unit = 1048576;
    // The count is widened to 64 bits before multiplying, so "2g" gives 2147483648 without
    // overflow. That is one byte over kMaxFileBytes, so "2g" comes back capped.
    const qint64 bytes = static_cast<qint64>(StrToInt(OnlyDigits(text))) * unit;
    if (bytes > kMaxFileBytes) return {kMaxFileBytes, true};
    return {bytes, false};
}

}  // namespace BackupFiles

namespace BackupRestoreOptions {

// Three options are added when their box is unchecked and the rest when theirs is checked, so the
// default choices give an empty set.
TBackupOptions ServiceOptions(const TBackupChoices& c) {
    TBackupOptions options;
    if (!c.Transportable) options.Include(TBackupOption::NonTransportable);
    if (c.MetadataOnly) options.Include(TBackupOption::MetadataOnly);
    if (!c.CollectGarbage) options.Include(TBackupOption::NoGarbageCollection);
    if (c.IgnoreLimbo) options.Include(TBackupOption::IgnoreLimbo);
    if (c.ConvertExtTables) options.Include(TBackupOption::ConvertExtTables);
    if (!c.VerifyChecksums) options.Include(TBackupOption::IgnoreChecksums);
    if (c.OldMetadata) options.Include(TBackupOption::OldMetadataDesc);
    return options;
}

// The transportable box always yields a switch, unlike the service set, so the default choices
// give just " -t".
QString GbakSwitches(const TBackupChoices& c) {
    QString s = c.Transportable ? " -t" : " -nt";
    if (c.MetadataOnly) s += " -m";
    if (!c.CollectGarbage) s += " -g";
    if (c.IgnoreLimbo) s += " -l";
    if (c.ConvertExtTables) s += " -co";
    if (!c.VerifyChecksums) s += " -ig";
    if (c.OldMetadata) s += " -ol";
    return s;
}

// Exactly one of Replace and CreateNewDB is always added, so the set is never empty. The defaults
// give NoShadow and CreateNewDB.
TRestoreOptions ServiceOptions(const TRestoreChoices& c) {
    TRestoreOptions options;
    if (!c.CreateShadows) options.Include(TRestoreOption::NoShadow);
    if (c.CommitEachTable) options.Include(TRestoreOption::OneRelationAtATime);
    if (c.DeactivateIndexes) options.Include(TRestoreOption::DeactivateIndexes);
    if (c.UseAllSpace) options.Include(TRestoreOption::UseAllSpace);
    options.Include(c.Replace ? TRestoreOption::Replace : TRestoreOption::CreateNewDB);
    if (!c.ValidityChecks) options.Include(TRestoreOption::NoValidityCheck);
    if (c.FixData) options.Include(TRestoreOption::FixFssData);
    if (c.FixMetadata) options.Include(TRestoreOption::FixFssMetadata);
    return options;
}

// The default choices give " -c -k". An invalid set throws before anything is returned.
QString GbakSwitches(const TRestoreChoices& c) {
    QString s = c.Replace ? " -rep" : " -c";
    if (!c.CreateShadows) s += " -k";
    if (c.CommitEachTable) s += " -o";
    if (c.DeactivateIndexes) s += " -i";
    if (c.UseAllSpace) s += " -use_all_space";
    if (!c.ValidityChecks) s += " -n";
    // The set follows its switch as the next argument: a blank one would take the next switch for
    // its name, and one beginning with "-" would be a switch itself.
    if ((c.FixData || c.FixMetadata) &&
        (c.FixCharSet.isEmpty() || c.FixCharSet.startsWith('-') || c.FixCharSet.contains(QRegularExpression("\\s"))))
        throw EToolArgumentError(
            QString::fromUtf8("O conjunto de caracteres \"%1\" não é válido para as correções.").arg(c.FixCharSet));
    // Both repairs take the same set, so with both on the tail reads " -fix_fss_data X
    // -fix_fss_metadata X".
    if (c.FixData) s += " -fix_fss_data " + c.FixCharSet;
    if (c.FixMetadata) s += " -fix_fss_metadata " + c.FixCharSet;
    return s;
}

}  // namespace BackupRestoreOptions
