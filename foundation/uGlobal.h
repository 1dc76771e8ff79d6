// foundation/uGlobal.h — the one-time import of the legacy configuration file "Quarvel.ini" into
// "Config.xml", the last step of a program update (unpacking the downloaded installer and starting
// it), the SQL console grid's column profile, and emptying a section of an ini file.
#pragma once
#include <QString>
#include <stdexcept>

class QWidget;
class TIniFile;
class TbzDBGrid;

// A legacy "Servers" entry, its fields in the stored order; the password in plain.
struct TRegServidor {
    QString Alias;
    QString Servidor;
    QString Protocolo;
    QString Porta;
    QString DirFB;
    QString Usuario;
    QString Senha;
    QString DefLibrary;
    QString DefDatabase;
    QString OpcLibrary;
    QString OpcDatabase;
};

// A legacy "Databases" entry, its fields in the stored order.
struct TRegBanco {
    QString Alias;
    QString Servidor;
    QString Protocolo;
    QString Banco;
    QString CharSet;
    QString Usuario;
    QString Senha;
    QString Papel;
    QString Porta;
    QString Dialeto;
    QString DirFB;
    QString AliasServidor;
    QString OpcLibrary;
};

// The downloaded installer archive could not be unpacked, holds an entry that would land outside
// its folder, or lacks the installer; nothing was closed or started.
class EUpdateArchiveError : public std::runtime_error {
public:
    explicit EUpdateArchiveError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace uGlobal {

// The legacy file beside the program; its "CurrentVersion" section stays in use after the import.
QString LegacyIniFile(const QString& rootFolder);

// The legacy scramble undone: the text reversed, then decoded pair by pair. EPasswordError for a
// text the scramble cannot have made.
QString UnscrambleLegacy(const QString& text);
// The entry of that key, unscrambled and split at "|"; every field empty without one.
TRegServidor ReadLegacyServer(const TIniFile& legacy, const QString& alias);
TRegBanco ReadLegacyDatabase(const TIniFile& legacy, const QString& alias);

// Registers in "Config.xml" every legacy server and database (each database with the fourth ";"
// field of its "Backups" entry as its backup list), then erases the sections "Servers",
// "Databases", "Backups" and "Emails". An entry that cannot be registered (no valid alias, a
// value that cannot be read or stored) is skipped, and the skipped ones are named in one warning.
// Nothing without the legacy file. An error writing "Config.xml" stops the import with the
// legacy sections kept.
void ImportLegacyIni(const QString& rootFolder);

// Unpacks the archive into a new private folder (0700) beside it, closes the other windows, starts
// the installer of that name from that folder and closes the program the normal way (open work is asked about); no
// other process is touched. A missing archive is only reported ("Programa de instalação não disponível!"). The archive
// is refused whole, before anything is written, when an entry has an absolute path or a ".." component:
// EUpdateArchiveError, as for any other extraction failure; the new folder is then removed.
void RunUpdateInstaller(const QString& archivePath, const QString& installerName);

// The SQL console grid's columns in "<profile folder>/<form name>.ini", section form name + grid
// name, as the data grid layouts keep them; saved whether or not the grid has a data source.
void SaveGridProfile(const QString& profileFolder, const TbzDBGrid& grid, const QWidget& form);
void LoadGridProfile(const QString& profileFolder, TbzDBGrid& grid, const QWidget& form);

// Deletes every key of the section, keeping its header; nothing when the file is missing or the
// section name blank.
void ClearIniSection(const QString& iniFile, const QString& section);

}  // namespace uGlobal
