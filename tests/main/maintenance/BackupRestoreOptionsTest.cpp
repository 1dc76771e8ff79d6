// tests/main/maintenance/BackupRestoreOptionsTest.cpp — the stored backup file list, the files'
// size limits, and the option boxes as service options and gbak switches.
#include <gtest/gtest.h>

#include "BackupRestoreOptions.h"
#include "FirebirdToolCommands.h"
#include "FormatSettings.h"

namespace {

// Flattens each row to "name|size", so a mismatch prints as readable strings rather than as
// structs.
QStringList Rows(const QList<TBackupFileRow>& rows) {
    QStringList out;
    for (const TBackupFileRow& r : rows) out << r.FileName + "|" + r.Size;
    return out;
}

}  // namespace

TEST(BackupFiles, StoredListReadsUpToItsFirstEmptyItem) {
    const struct {
        const char* stored;
        QStringList rows;
    } cases[] = {
        {"", {}},
        {"/b/a.fbk|2G", {"/b/a.fbk|2G"}},
        {"/b/a.fbk|1500m#/b/b.fbk|", {"/b/a.fbk|1500m", "/b/b.fbk|"}},  // the second without a size
        {"/b/a.fbk|1#|#/b/c.fbk|2", {"/b/a.fbk|1"}},                    // an item without a name ends it
        {"/b/a.fbk|1##/b/c.fbk|2", {"/b/a.fbk|1"}},                     // an empty item ends it
        {"/b/a.fbk", {"/b/a.fbk|"}},
        {"/b/x|y.fbk|2G", {"/b/x|y.fbk"}},  // "|" in a name splits it there: "/b/x", size "y.fbk"
    };
    // Each stored string is parsed on its own; the string is streamed into the failure message to
    // show which case failed.
    for (const auto& c : cases) EXPECT_EQ(Rows(BackupFiles::Parse(c.stored)), c.rows) << c.stored;
    const QList<TBackupFileRow> rows{{"/b/a.fbk", "2G"}, {"/b/b.fbk", ""}};
    // Join puts "|" between name and size even when the size is empty, and "#" between items, so
    // the empty size of the second row still leaves a trailing "|".
    EXPECT_EQ(BackupFiles::Join(rows), "/b/a.fbk|2G#/b/b.fbk|");
    // Parsing what Join wrote must give back the same rows, as long as no name holds "|" or "#".
    EXPECT_EQ(BackupFiles::Parse(BackupFiles::Join(rows)), rows);
}

// Only the last dot in the file name counts: ".FDB" is replaced whatever its case, the dot in
// "v1.2" is left, and a name with no extension gets ".fbk" added.
TEST(BackupFiles, DefaultRowIsThePathWithTheBackupExtension) {
    const struct {
        const char* path;
        const char* file;
    } cases[] = {
        {"/dados/q.fdb", "/dados/q.fbk"},
        {"/dados/v1.2/q.FDB", "/dados/v1.2/q.fbk"},
        {"/dados/v1.2/q", "/dados/v1.2/q.fbk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupFiles::DefaultRow(c.path).FileName, c.file) << c.path;
        // Every default row asks for "2048M", which FileLength caps at 2147483647 bytes.
        EXPECT_EQ(BackupFiles::DefaultRow(c.path).Size, "2048M");
    }
}

TEST(BackupFiles, SizesCountBytesAndStopAtTheLargestLength) {
    const struct {
        const char* size;
        qint64 bytes;
        bool capped;
    } cases[] = {
        {"2048M", 2147483647, true},  // 2,147,483,648: one above the limit
        {"2048m", 2147483647, true}, {"2G", 2147483647, true},   {"1500m", 1572864000, false},
        {"1g", 1073741824, false},   {"123456", 123456, false},   // no letter: bytes
        {"", 2097152000, false},                                  // none: 2000m
        {" 10 M", 10485760, false},  {"1m1g", 2147483647, true},  // "g" wins: 11 gibibytes
    };
    for (const auto& c : cases) {
        const BackupFiles::TFileLength length = BackupFiles::FileLength(c.size);
        EXPECT_EQ(length.Bytes, c.bytes) << c.size;
        EXPECT_EQ(length.Capped, c.capped) << c.size;
    }
    // A letter with no number, and a count this large, both throw EConvertError instead of being
    // capped.
    for (const char* bad : {"m", "G", "99999999999m"}) EXPECT_THROW(BackupFiles::FileLength(bad), EConvertError) << bad;
}

TEST(BackupRestoreOptions, BackupBoxesGiveServiceOptionsAndGbakSwitches) {
    // Each field is set to the opposite of its default, which the "defaults" case shows gives only
    // " -t".
    TBackupChoices flipped;
    flipped.Transportable = false;
    flipped.MetadataOnly = true;
    flipped.CollectGarbage = false;
    flipped.IgnoreLimbo = true;
    flipped.ConvertExtTables = true;
    flipped.VerifyChecksums = false;
    flipped.OldMetadata = true;
    const struct {
        const char* name;
        TBackupChoices choices;
        TBackupOptions options;
        const char* switches;
    } cases[] = {
        {"defaults", {}, {}, " -t"},
        {"every box changed",
         flipped,
         {TBackupOption::NonTransportable, TBackupOption::MetadataOnly, TBackupOption::NoGarbageCollection,
          TBackupOption::IgnoreLimbo, TBackupOption::ConvertExtTables, TBackupOption::IgnoreChecksums,
          TBackupOption::OldMetadataDesc},
         " -nt -m -g -l -co -ig -ol"},
    };
    for (const auto& c : cases) {
        // Bits() are compared, so the order in which options are listed in a case does not matter.
        EXPECT_EQ(BackupRestoreOptions::ServiceOptions(c.choices).Bits(), c.options.Bits()) << c.name;
        EXPECT_EQ(BackupRestoreOptions::GbakSwitches(c.choices), c.switches) << c.name;
    }
}

TEST(BackupRestoreOptions, RestoreBoxesGiveServiceOptionsAndGbakSwitches) {
    // Replace alone swaps CreateNewDB and "-c" for Replace and "-rep"; NoShadow and "-k" stay.
    TRestoreChoices replace;
    replace.Replace = true;
    // With CreateShadows set, NoShadow and "-k" are gone, and ValidityChecks off adds
    // NoValidityCheck and "-n".
    TRestoreChoices flipped;
    flipped.CreateShadows = true;
    flipped.CommitEachTable = true;
    flipped.DeactivateIndexes = true;
    flipped.UseAllSpace = true;
    flipped.ValidityChecks = false;
    flipped.FixData = true;
    flipped.FixMetadata = true;
    // The set follows each of the two repair switches as its argument.
    flipped.FixCharSet = "WIN1252";
    const struct {
        const char* name;
        TRestoreChoices choices;
        TRestoreOptions options;
        const char* switches;
    } cases[] = {
        {"defaults", {}, {TRestoreOption::NoShadow, TRestoreOption::CreateNewDB}, " -c -k"},
        {"replace", replace, {TRestoreOption::NoShadow, TRestoreOption::Replace}, " -rep -k"},
        {"every other box changed",
         flipped,
         {TRestoreOption::OneRelationAtATime, TRestoreOption::DeactivateIndexes, TRestoreOption::UseAllSpace,
          TRestoreOption::CreateNewDB, TRestoreOption::NoValidityCheck, TRestoreOption::FixFssData,
          TRestoreOption::FixFssMetadata},
         " -c -o -i -use_all_space -n -fix_fss_data WIN1252 -fix_fss_metadata WIN1252"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupRestoreOptions::ServiceOptions(c.choices).Bits(), c.options.Bits()) << c.name;
        EXPECT_EQ(BackupRestoreOptions::GbakSwitches(c.choices), c.switches) << c.name;
    }
}

// A repair's character set is the argument after its switch: one gbak would read as a switch or
// skip is refused, naming it, before gbak runs.
TEST(BackupRestoreOptions, ARepairsCharacterSetMustBeAName) {
    // An empty set, one starting with a dash and one holding a space are each tried with the data
    // repair and then with the metadata repair.
    for (const QString& set : {QString(), QString("-WIN1252"), QString("WIN 1252")}) {
        for (const bool data : {true, false}) {
            TRestoreChoices choices;
            choices.FixData = data;
            choices.FixMetadata = !data;
            choices.FixCharSet = set;
            try {
                BackupRestoreOptions::GbakSwitches(choices);
                // Reaching this line means the switches were built without a throw, which the test
                // counts as a failure.
                ADD_FAILURE() << set.toStdString() << ": built";
            } catch (const EToolArgumentError& e) {
                // The message must quote the refused set, e.g. "\"-WIN1252\"".
                EXPECT_TRUE(e.Message().contains("\"" + set + "\"")) << e.Message().toStdString();
            }
        }
    }
    TRestoreChoices plain;  // no repair: the set plays no part
    plain.FixCharSet = "-X";
    EXPECT_EQ(BackupRestoreOptions::GbakSwitches(plain), " -c -k");
}
