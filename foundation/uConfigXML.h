// foundation/uConfigXML.h — registered servers, registered databases and the last alias in "Config.xml";
// the character-set and collation names the program offers while no database is open.
#pragma once
#include "uPasswordScramble.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class QComboBox;
class QListWidget;
class TStringList;

// One registered server. Read with Senha in plain; written with Senha in the stored form,
// uConfigXML::StoredPassword(typed password).
struct TxmlRegServidor {
    QString AliasServidor;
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

// One registered database. Servidor, Protocolo, Porta, DirFB and DefLibrary are never stored:
// reading fills them from the database's server. Senha as for a server.
struct TxmlRegBanco {
    QString AliasBanco;
    QString AliasServidor;
    QString Servidor;
    QString Protocolo;
    QString Banco;
    QString CharSet;
    QString Dialeto;
    QString Usuario;
    QString Senha;
    QString Papel;
    QString Porta;
    QString DirFB;
    QString DefLibrary;
    QString Backup;  // items of file name, "|" and size, joined by "#"
};

// "Config.xml" unreadable, not well-formed, nested deeper than 64 levels or not saved, or a value it
// cannot hold; the file is left as it was. The message names the file.
class EConfigXmlError : public std::runtime_error {
public:
    explicit EConfigXmlError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// Every operation loads "Config.xml" from rootFolder once, does one thing, saves the whole file
// atomically (owner-only; read back by the same reader before it takes the old file's place, so a
// failed or unreadable write keeps the old file) when it changed it, and keeps nothing. When the file is
// missing, reads give empty results and writes return false; only CreateConfigXml creates it. Aliases are element
// names, matched exactly; the first element of a name is the one used.
namespace uConfigXML {

// The server port of a registration that names none.
inline const QString kDefaultPort = QStringLiteral("3050");

bool CreateConfigXml(const QString& rootFolder);  // true when the file existed already

// The longest alias the file's reader takes as an element name (in UTF-16 code units).
constexpr int kMaxAliasLength = 4096;
// An alias the file can hold as an element name, and that its reader reads back; WriteServer and
// WriteDatabase refuse others with InvalidAliasMessage (which does not repeat an alias too long).
bool IsValidAlias(const QString& alias);
QString InvalidAliasMessage(const QString& alias);
// A server's port: empty (the default) or a number from 1 to 65535, digits alone; WriteServer refuses
// others with InvalidPortMessage.
bool IsValidPort(const QString& port);
QString InvalidPortMessage(const QString& port);
// The alias offered for a database file: its file name ("/" or "\\" ends a folder) up to the
// first "." in lower case, made valid: a character an alias cannot hold becomes "_", and a name
// that does not begin with a letter or "_" gets "db_" in front. "" when the file name gives none.
QString SuggestAlias(const QString& databasePath);

TxmlRegServidor ReadServer(const QString& rootFolder, const QString& alias);
bool ListServersToListBox(const QString& rootFolder, QListWidget& listBox);  // true when it holds an item
bool ListServersToCombo(const QString& rootFolder, QComboBox& combo);        // leaves no item selected
// Raises EConfigXmlError for an alias that is not an XML name, a value XML cannot hold (or of
// blanks alone, which it reads as empty), a Senha holding a double quote (reading would drop it), a
// port that is not one, or a file that would not read back as written.
bool WriteServer(const QString& rootFolder, const TxmlRegServidor& server);
bool DeleteServer(const QString& rootFolder, const QString& alias);  // its databases stay

// A database whose server is not registered keeps its AliasServidor; the server fields stay empty.
TxmlRegBanco ReadDatabase(const QString& rootFolder, const QString& alias);
// The lists take a database's server only when that server is registered: an orphan database
// is listed as alias + "^^" and by no server.
bool ListDatabasesWithServer(const QString& rootFolder, QListWidget& listBox);  // items alias^server^
bool ListDatabasesOfServer(const QString& rootFolder, QListWidget& listBox, const QString& serverAlias);
bool ListDatabaseNamesOfServer(const QString& rootFolder, TStringList& list, const QString& serverAlias);
bool WriteDatabase(const QString& rootFolder, const TxmlRegBanco& database);  // raises as WriteServer, the port aside
bool DeleteDatabase(const QString& rootFolder, const QString& alias);

QString ReadLastAlias(const QString& rootFolder);

// What the main window lists, from one reading of the file: the server aliases as
// ListServersToListBox lists them, the databases as ListDatabasesWithServer does, and the last alias.
struct TRegistrationList {
    QStringList servers;
    QStringList databases;
    QString lastAlias;
};
TRegistrationList ReadRegistrationList(const QString& rootFolder);
bool WriteLastAlias(const QString& rootFolder, const QString& alias);

bool AliasExists(const QString& rootFolder, const QString& section, const QString& alias);  // "servers" or "databases"

// The lines of "CharSet.txt" (respectively "Collation.txt") in rootFolder replace the list's; false, the
// list unchanged, without the file. Read as UTF-8, or as Windows-1252 when it is not UTF-8.
bool LoadCharSetList(const QString& rootFolder, TStringList& list);
bool LoadCollationList(const QString& rootFolder, TStringList& list);
// The collations of charSet (letter case ignored) from "CharSetCollations.txt" in rootFolder, lines of
// a character-set name, a blank and one of its collations, replace the list's; false, the list
// unchanged, without the file.
bool LoadCharSetCollations(const QString& rootFolder, const QString& charSet, TStringList& list);

}  // namespace uConfigXML
