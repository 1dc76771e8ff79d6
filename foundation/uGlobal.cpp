// foundation/uGlobal.cpp
#include "uGlobal.h"

#include <unzip.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "IniFile.h"
#include "Prompter.h"
#include "TextCodec.h"
#include "bzDBGrid.h"
#include "uConfigXML.h"
#include "uGridLayout.h"
#include "uPasswordScramble.h"
#include "ztFuncs.h"

namespace {

const QString kServers = QStringLiteral("Servers");
const QString kDatabases = QStringLiteral("Databases");
const QString kBackups = QStringLiteral("Backups");
const QString kEmails = QStringLiteral("Emails");

// The entry's text is unscrambled first, then the record's i-th member takes the (i+1)-th "|"
// piece, so the order of the member-pointer table is the stored order. A missing or empty entry
// gives a default record, and EPasswordError from the unscramble passes on to the caller.
template <class Record, size_t N>
Record ReadLegacy(const TIniFile& legacy, const QString& section, const QString& alias,
                  QString Record::*const (&fields)[N]) {
    Record record;
    const QString text = uGlobal::UnscrambleLegacy(legacy.ReadString(section, alias, QString()));
    if (text.isEmpty()) return record;
    for (size_t i = 0; i < N; ++i) record.*fields[i] = ExtractField(text, static_cast<int>(i) + 1, "|");
    return record;
}

// With kind "Servidor" and key "main" this gives Servidor "main", one line of the skipped-entries
// warning.
QString EntryName(const char* kind, const QString& key) {
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(kind), key);
}

// The registration of a legacy entry; none when it cannot be registered.
std::optional<TxmlRegServidor> ImportableServer(const TIniFile& legacy, const QString& key) {
    // Both the unscramble of the legacy text and ScramblePassword (control characters, a double
    // quote) can raise EPasswordError. Catching it here turns one unreadable entry into a skipped
    // one instead of stopping the whole import.
    try {
        const TRegServidor old = uGlobal::ReadLegacyServer(legacy, key);
        if (!uConfigXML::IsValidAlias(old.Alias)) return std::nullopt;
        return TxmlRegServidor{.AliasServidor = old.Alias,
                               .Servidor = old.Servidor,
                               .Protocolo = old.Protocolo,
                               .Porta = old.Porta,
                               .DirFB = old.DirFB,
                               .Usuario = old.Usuario,
                               .Senha = uConfigXML::ScramblePassword(old.Senha),
                               .DefLibrary = old.DefLibrary,
                               .DefDatabase = old.DefDatabase,
                               .OpcLibrary = old.OpcLibrary,
                               .OpcDatabase = old.OpcDatabase};
    } catch (const EPasswordError&) {
        return std::nullopt;  // a value the scramble cannot have made, or a password the file cannot hold
    }
}

std::optional<TxmlRegBanco> ImportableDatabase(const TIniFile& legacy, const QString& key) {
    try {
        // The Backup value is read raw from the "Backups" section under the same key, with no
        // unscramble, taking its fourth ";" field.
        const TRegBanco old = uGlobal::ReadLegacyDatabase(legacy, key);
        if (!uConfigXML::IsValidAlias(old.Alias)) return std::nullopt;
        // The legacy server fields of a database are not carried over: the registration takes its server's.
        return TxmlRegBanco{.AliasBanco = old.Alias,
                            .AliasServidor = old.AliasServidor,
                            .Servidor = {},
                            .Protocolo = {},
                            .Banco = old.Banco,
                            .CharSet = old.CharSet,
                            .Dialeto = old.Dialeto,
                            .Usuario = old.Usuario,
                            .Senha = uConfigXML::ScramblePassword(old.Senha),
                            .Papel = old.Papel,
                            .Porta = {},
                            .DirFB = {},
                            .DefLibrary = {},
                            .Backup = ExtractField(legacy.ReadString(kBackups, key, QString()), 4, ";")};
    } catch (const EPasswordError&) {
        return std::nullopt;
    }
}

// ---- the installer archive ----

struct ZipCloser {
    // unique_ptr calls the deleter only for a non-null pointer, so a failed unzOpen64 is never
    // passed to unzClose.
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipFile = std::unique_ptr<void, ZipCloser>;

// name has every backslash turned into "/"; folder is true when the raw name ended in either
// separator.
struct ZipEntry {
    QString name;
    bool folder = false;
};

// Every refusal throws EUpdateArchiveError, with the archive's name and the reason in one message.
[[noreturn]] void RefuseArchive(const QString& archive, const QString& why) {
    throw EUpdateArchiveError(QStringLiteral("Não foi possível extrair \"%1\": %2").arg(archive, why));
}

// An entry's name lands outside the folder when it is absolute or climbs out of it.
bool EscapesFolder(const QString& name) {
    // A drive prefix such as "C:" counts as absolute on every platform. Splitting on both
    // separators also catches "a\..\b"; only an exact ".." component matches, so "..x" passes.
    if (name.startsWith('/') || name.startsWith('\\') || QRegularExpression("^[A-Za-z]:").match(name).hasMatch())
        return true;
    const QStringList parts = name.split(QRegularExpression("[/\\\\]"));
    return parts.contains("..");
}

std::vector<ZipEntry> ListEntries(void* zip, const QString& archive) {
    std::vector<ZipEntry> entries;
    // The walk must reach UNZ_END_OF_LIST_OF_FILE; any other non-OK status refuses the archive
    // before anything is written.
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(zip)) {
        if (status != UNZ_OK) RefuseArchive(archive, "o arquivo está corrompido.");
        unz_file_info64 info{};
        char name[4096];
        // A name length that fills the 4096-byte buffer means the name was cut short, so the
        // archive is refused rather than using a partial name.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name)
            RefuseArchive(archive, "o arquivo está corrompido.");
        // The buffer is not NUL-terminated, so the name is taken by its length from size_filename.
        const QByteArray bytes(name, static_cast<qsizetype>(info.size_filename));
        // Bit 11: the name is UTF-8; older archives wrote it in their own code page.
        const QString text = (info.flag & 0x800) ? QString::fromUtf8(bytes) : DecodeUtf8OrWindows1252(bytes);
        if (text.isEmpty() || EscapesFolder(text))
            RefuseArchive(archive, QStringLiteral("a entrada \"%1\" ficaria fora da pasta do arquivo.").arg(text));
        // Entries are kept in archive order, which lets ExtractArchive pair its second walk with
        // this list by index.
        entries.push_back({QString(text).replace('\\', '/'), text.endsWith('/') || text.endsWith('\\')});
    }
    return entries;
}

// The entry is read in 64 KiB chunks. A negative return from unzReadCurrentFile ends the loop with
// read below zero, so the entry counts as damaged, as it does when unzCloseCurrentFile reports a
// checksum mismatch. Commit is reached only for an entry that read through intact.
void ExtractCurrent(void* zip, const QString& archive, const QString& target) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) RefuseArchive(archive, "o arquivo está corrompido.");
    try {
        TCheckedFileWriter file(target);
        char buffer[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) file.Write(QByteArrayView(buffer, read));
        const bool intact = unzCloseCurrentFile(zip) == UNZ_OK && read == 0;
        if (!intact) RefuseArchive(archive, "o arquivo está corrompido.");
        file.Commit();
    } catch (const EFileWriteError& e) {
        unzCloseCurrentFile(zip);
        RefuseArchive(archive, e.Message());
    }
}

// A folder of the download folder that nothing else has touched, readable by the user alone: no link
// or file someone left in the download folder can redirect an entry.
QString NewPrivateFolder(const QString& archive) {
    // The path is encoded to the local 8-bit file name form, because mkdtemp replaces the trailing
    // X characters in place in that buffer.
    QByteArray pattern = QFile::encodeName(QFileInfo(archive).absolutePath() + "/Quarvel-instalacao-XXXXXX");
    if (!mkdtemp(pattern.data()))  // mkdtemp makes it 0700
        RefuseArchive(archive, QStringLiteral("não foi possível criar uma pasta para extraí-lo.\n%1")
                                   .arg(FailureCauses::SystemErrorText(errno)));
    return QFile::decodeName(pattern);
}

// Every entry is checked before the first one is written, so a refused archive leaves nothing.
void ExtractArchive(const QString& archive, const QString& folder) {
    const ZipFile zip(unzOpen64(QFile::encodeName(archive).constData()));
    if (!zip) RefuseArchive(archive, "não é um arquivo zip.");
    const std::vector<ZipEntry> entries = ListEntries(zip.get(), archive);
    // The trailing "/" keeps a sibling folder from passing the prefix test: with root
    // "/d/inst-abc/", the path "/d/inst-abcd/x" fails it.
    const QString root = QFileInfo(folder).canonicalFilePath() + "/";
    size_t index = 0;
    // The second walk follows the same order as ListEntries, which already proved the walk ends
    // cleanly, so index always matches the entry under the cursor.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get()), ++index) {
        const ZipEntry& entry = entries.at(index);
        const QString target = QDir(folder).filePath(entry.name);
        // For a file, its parent folder is created; for a folder entry, the folder itself, with
        // mkpath making any missing levels.
        const QString targetFolder = entry.folder ? target : QFileInfo(target).path();
        if (!QDir().mkpath(targetFolder))
            RefuseArchive(archive, QStringLiteral("não foi possível criar a pasta \"%1\".").arg(targetFolder));
        // A folder already there may be a link that leads elsewhere.
        if (!(QFileInfo(targetFolder).canonicalFilePath() + "/").startsWith(root))
            RefuseArchive(archive,
                          QStringLiteral("a entrada \"%1\" ficaria fora da pasta do arquivo.").arg(entry.name));
        // Only file entries are written; a folder entry only makes sure its folder exists.
        if (!entry.folder) ExtractCurrent(zip.get(), archive, target);
    }
}

}  // namespace

namespace uGlobal {

QString LegacyIniFile(const QString& rootFolder) {
    return QDir(rootFolder).filePath("Quarvel.ini");
}

// The reversal works on code points, so a surrogate pair stays whole, before the pairs are
// decoded.
QString UnscrambleLegacy(const QString& text) {
    std::u32string chars = text.toStdU32String();
    std::reverse(chars.begin(), chars.end());
    return DecodePasswordPairs(QString::fromStdU32String(chars));
}

TRegServidor ReadLegacyServer(const TIniFile& legacy, const QString& alias) {
    // Position i of this table is the (i+1)-th "|" field of the entry, so a reorder here misreads
    // every stored server. The ini key passed as alias is separate from the Alias member, which
    // comes from the first field.
    static QString TRegServidor::*const fields[] = {
        &TRegServidor::Alias,       &TRegServidor::Servidor,   &TRegServidor::Protocolo,   &TRegServidor::Porta,
        &TRegServidor::DirFB,       &TRegServidor::Usuario,    &TRegServidor::Senha,       &TRegServidor::DefLibrary,
        &TRegServidor::DefDatabase, &TRegServidor::OpcLibrary, &TRegServidor::OpcDatabase,
    };
    return ReadLegacy<TRegServidor>(legacy, kServers, alias, fields);
}

TRegBanco ReadLegacyDatabase(const TIniFile& legacy, const QString& alias) {
    // The database order differs from the server order: Dialeto is the tenth field, after Porta,
    // and AliasServidor the twelfth.
    static QString TRegBanco::*const fields[] = {
        &TRegBanco::Alias,   &TRegBanco::Servidor,      &TRegBanco::Protocolo,  &TRegBanco::Banco, &TRegBanco::CharSet,
        &TRegBanco::Usuario, &TRegBanco::Senha,         &TRegBanco::Papel,      &TRegBanco::Porta, &TRegBanco::Dialeto,
        &TRegBanco::DirFB,   &TRegBanco::AliasServidor, &TRegBanco::OpcLibrary,
    };
    return ReadLegacy<TRegBanco>(legacy, kDatabases, alias, fields);
}

void ImportLegacyIni(const QString& rootFolder) {
    // The file is opened writable because its sections are erased once every entry has been
    // registered.
    TIniFile legacy(LegacyIniFile(rootFolder));
    if (!QFileInfo::exists(legacy.FileName())) return;
    QStringList skipped;
    // When a server write fails, the function returns at once. Servers already written stay in
    // "Config.xml", and the legacy sections stay too, so a later run reads every entry again.
    for (const QString& key : legacy.ReadSection(kServers)) {
        const std::optional<TxmlRegServidor> server = ImportableServer(legacy, key);
        if (!server)
            skipped << EntryName("Servidor", key);
        else if (!uConfigXML::WriteServer(rootFolder, *server))
            return;  // no "Config.xml" to import into: the legacy file stays as it is
    }
    for (const QString& key : legacy.ReadSection(kDatabases)) {
        const std::optional<TxmlRegBanco> database = ImportableDatabase(legacy, key);
        if (!database)
            skipped << EntryName("Banco de dados", key);
        else if (!uConfigXML::WriteDatabase(rootFolder, *database))
            return;
    }
    // Sections are erased only after every entry was handled. "Backups" and "Emails" go as well,
    // although only the fourth "Backups" field is carried over.
    for (const QString& section : {kServers, kDatabases, kBackups, kEmails}) legacy.EraseSection(section);
    // By this point the skipped entries are gone from the legacy file, so this warning is the only
    // record of them.
    if (!skipped.isEmpty())
        prompter().warning(QStringLiteral("Estes registros de \"Quarvel.ini\" não foram importados, por não terem "
                                          "um alias válido ou por não poderem ser lidos:\n") +
                           skipped.join('\n'));
}

void RunUpdateInstaller(const QString& archivePath, const QString& installerName) {
    // A missing archive is reported to the user, not thrown, and nothing else happens.
    if (!QFileInfo::exists(archivePath)) {
        prompter().message(QStringLiteral("Programa de instalação não disponível!"));
        return;
    }
    // If NewPrivateFolder throws, no folder exists yet, so there is nothing to remove.
    const QString folder = NewPrivateFolder(archivePath);
    try {
        ExtractArchive(archivePath, folder);
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
    const QString installer = QDir(folder).filePath(installerName);
    QFile program(installer);
    if (!program.exists())
        RefuseArchive(archivePath, QStringLiteral("o programa de instalação \"%1\" não está nele.").arg(installerName));
    // Execute permission is added for the owner, because permissions stored in the archive are not
    // carried over by the extraction above.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    CloseForms();
    // The installer starts detached, with no arguments and with the extraction folder as its
    // working directory.
    if (!QProcess::startDetached(installer, {}, folder))
        throw EUpdateArchiveError(
            QStringLiteral("Não foi possível iniciar o programa de instalação \"%1\".").arg(installer));
    // The installer replaces this program's files once it has ended; other copies are left alone.
    QApplication::closeAllWindows();
}

void SaveGridProfile(const QString& profileFolder, const TbzDBGrid& grid, const QWidget& form) {
    // The form name names the file, and the form name plus the grid name names the section, so
    // several grids on one form keep separate sections.
    TIniFile ini(GridLayoutFile(profileFolder, form.objectName()));
    WriteDBGridColumns(ini, GridLayoutSection(form.objectName() + grid.objectName()), grid);
}

void LoadGridProfile(const QString& profileFolder, TbzDBGrid& grid, const QWidget& form) {
    const TIniFile ini(GridLayoutFile(profileFolder, form.objectName()));
    ReadDBGridColumns(ini, GridLayoutSection(form.objectName() + grid.objectName()), grid);
}

void ClearIniSection(const QString& iniFile, const QString& section) {
    // A section name of only blanks counts as blank.
    if (!QFileInfo::exists(iniFile) || section.trimmed().isEmpty()) return;
    TIniFile ini(iniFile);
    for (const QString& key : ini.ReadSection(section)) ini.DeleteKey(section, key);
}

}  // namespace uGlobal
