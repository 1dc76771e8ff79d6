// foundation/uConfigXML.cpp
#include "uConfigXML.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QXmlStreamReader>
#include <optional>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "StringList.h"
#include "TextCodec.h"

namespace {

// Why the file could not be read, in the program's words.
[[noreturn]] void RefuseRead(const QFile& file) {
    throw EConfigXmlError(QStringLiteral("Não foi possível ler \"%1\": %2")
                              .arg(file.fileName(), FailureCauses::SystemTextDescribed(file.errorString())));
}

const QString kServers = QStringLiteral("servers");
const QString kDatabases = QStringLiteral("databases");
const QString kLastAlias = QStringLiteral("lastalias");

template <class Record>
struct Field {
    const char* name;
    QString Record::*member;
};

// The children of an alias element, in the order they are written.
const Field<TxmlRegServidor> kServerFields[] = {
    {"servidor", &TxmlRegServidor::Servidor},     {"protocolo", &TxmlRegServidor::Protocolo},
    {"porta", &TxmlRegServidor::Porta},           {"dirfb", &TxmlRegServidor::DirFB},
    {"usuario", &TxmlRegServidor::Usuario},       {"senha", &TxmlRegServidor::Senha},
    {"deflibrary", &TxmlRegServidor::DefLibrary}, {"defdatabase", &TxmlRegServidor::DefDatabase},
    {"opclibrary", &TxmlRegServidor::OpcLibrary}, {"opcdatabase", &TxmlRegServidor::OpcDatabase},
};
const Field<TxmlRegBanco> kDatabaseFields[] = {
    {"alias", &TxmlRegBanco::AliasBanco}, {"aliasservidor", &TxmlRegBanco::AliasServidor},
    {"banco", &TxmlRegBanco::Banco},      {"charset", &TxmlRegBanco::CharSet},
    {"dialeto", &TxmlRegBanco::Dialeto},  {"usuario", &TxmlRegBanco::Usuario},
    {"senha", &TxmlRegBanco::Senha},      {"papel", &TxmlRegBanco::Papel},
    {"backup", &TxmlRegBanco::Backup},
};

QString ConfigPath(const QString& rootFolder) {
    return QDir(rootFolder).filePath(QStringLiteral("Config.xml"));
}

// By default QDom builds names and text that no XML reader accepts, so a save would leave a file
// that fails to load on every later start. While a document is changed its factories return
// null nodes instead, which the callers turn into errors before anything is saved.
class StrictDomFactories {
public:
    StrictDomFactories() : FPrevious(QDomImplementation::invalidDataPolicy()) {
        QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    }
    ~StrictDomFactories() { QDomImplementation::setInvalidDataPolicy(FPrevious); }
    StrictDomFactories(const StrictDomFactories&) = delete;
    StrictDomFactories& operator=(const StrictDomFactories&) = delete;

private:
    QDomImplementation::InvalidDataPolicy FPrevious;
};

// The file holds a few levels; the document is built and freed by recursion, so a file nested
// deeper than any the program writes is refused before it can exhaust the stack.
constexpr int kMaxNesting = 64;

void RefuseDeepNesting(const QString& fileName, const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxNesting)
            throw EConfigXmlError(QStringLiteral("\"%1\" não é um XML válido (linha %2): os elementos estão "
                                                 "aninhados em mais de %3 níveis.")
                                      .arg(fileName)
                                      .arg(reader.lineNumber())
                                      .arg(kMaxNesting));
        if (token == QXmlStreamReader::EndElement) --depth;
    }
}

// The document the file's bytes give, as every reading builds it.
QDomDocument ParseConfig(const QString& fileName, const QByteArray& bytes) {
    RefuseDeepNesting(fileName, bytes);
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &error, &line, &column))
        throw EConfigXmlError(QStringLiteral("\"%1\" não é um XML válido (linha %2, coluna %3): %4")
                                  .arg(fileName)
                                  .arg(line)
                                  .arg(column)
                                  .arg(error));
    return doc;
}

// The document, or nothing when the file does not exist.
std::optional<QDomDocument> LoadConfig(const QString& rootFolder) {
    QFile file(ConfigPath(rootFolder));
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) RefuseRead(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) RefuseRead(file);
    return ParseConfig(file.fileName(), bytes);
}

// The bytes written are UTF-8 whatever the loaded file declared, so the declaration must say so.
void SetDeclaration(QDomDocument& doc) {
    const QString data = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"");
    QDomNode first = doc.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        first.toProcessingInstruction().setData(data);
    else
        doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"), data), first);
}

// Written whole under a temporary name, read back as every start will read it, and renamed over the
// old file only when it gives the same document; only the owner may read it, since it holds
// reversible passwords.
void SaveConfig(const QString& rootFolder, QDomDocument& doc) {
    SetDeclaration(doc);
    const QString path = ConfigPath(rootFolder);
    const QByteArray bytes = doc.toByteArray(2);
    const auto readBack = [&](const QByteArray& written) {
        QString why;
        try {
            QDomDocument read = ParseConfig(path, written);
            SetDeclaration(read);  // the reader keeps the declaration's quotes its own way
            if (read.toByteArray(2) != bytes) why = QStringLiteral("o arquivo lido de volta não é o que foi gravado.");
        } catch (const EConfigXmlError& e) {
            why = e.Message();
        }
        if (!why.isEmpty())
            throw EConfigXmlError(
                QStringLiteral("As alterações não foram gravadas em \"%1\", que ficou como estava: %2").arg(path, why));
    };
    try {
        WriteFileAtomically(path, bytes, kPrivateFileMode, readBack);
    } catch (const EFileWriteError& e) {
        throw EConfigXmlError(e.Message());
    }
}

QDomElement Section(const QDomDocument& doc, const QString& name) {
    return doc.documentElement().firstChildElement(name);
}

// The section, added to the document element when the file lacks it.
QDomElement SectionForWriting(QDomDocument& doc, const QString& name) {
    QDomElement section = Section(doc, name);
    if (section.isNull()) section = doc.documentElement().appendChild(doc.createElement(name)).toElement();
    return section;
}

QDomElement FindAlias(const QDomElement& section, const QString& alias) {
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() == alias) return e;
    return {};
}

QDomElement FindAlias(const QDomDocument& doc, const QString& section, const QString& alias) {
    return FindAlias(Section(doc, section), alias);
}

QString ChildText(const QDomElement& e, const QString& name) {
    return e.firstChildElement(name).text();
}

QDomElement NewAliasElement(QDomDocument& doc, const QString& alias) {
    QDomElement e = uConfigXML::IsValidAlias(alias) ? doc.createElement(alias) : QDomElement();
    if (e.isNull()) throw EConfigXmlError(uConfigXML::InvalidAliasMessage(alias));
    return e;
}

// Replaces the content of the named child of parent by value, adding the child when missing.
void SetChildText(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& value) {
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) child = parent.appendChild(doc.createElement(name)).toElement();
    while (child.hasChildNodes()) child.removeChild(child.firstChild());
    if (value.isEmpty()) return;
    // The reader drops a text of blanks alone: it would come back empty.
    if (value.trimmed().isEmpty())
        throw EConfigXmlError(QStringLiteral("O valor de \"%1/%2\" tem só espaços, que \"Config.xml\" não guarda: "
                                             "deixe-o vazio ou preencha-o.")
                                  .arg(parent.tagName(), name));
    const QDomText text = doc.createTextNode(value);
    if (text.isNull())
        throw EConfigXmlError(
            QStringLiteral("O valor de \"%1/%2\" contém caracteres que não podem ser gravados em \"Config.xml\".")
                .arg(parent.tagName(), name));
    child.appendChild(text);
}

void RefuseQuotedPassword(const QString& senha) {
    if (senha.contains(QLatin1Char('"'))) throw EConfigXmlError(InvalidPasswordMessage());
}

// Adds or updates the alias element of section with the record's fields; true when the file exists.
template <class Record, size_t N>
bool WriteRecord(const QString& rootFolder, const QString& sectionName, const QString& alias, const Record& record,
                 const Field<Record> (&fields)[N]) {
    RefuseQuotedPassword(record.Senha);
    std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return false;
    const StrictDomFactories strict;
    QDomElement section = SectionForWriting(*doc, sectionName);
    QDomElement element = FindAlias(section, alias);
    if (element.isNull()) element = section.appendChild(NewAliasElement(*doc, alias)).toElement();
    for (const auto& field : fields) SetChildText(*doc, element, QString::fromLatin1(field.name), record.*field.member);
    SaveConfig(rootFolder, *doc);
    return true;
}

bool DeleteAlias(const QString& rootFolder, const QString& sectionName, const QString& alias) {
    std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return false;
    QDomElement section = Section(*doc, sectionName);
    const QDomElement element = FindAlias(section, alias);
    if (element.isNull()) return false;
    section.removeChild(element);
    SaveConfig(rootFolder, *doc);
    return true;
}

TxmlRegServidor ServerFromElement(const QDomElement& e) {
    TxmlRegServidor server;
    server.AliasServidor = e.tagName();
    for (const auto& field : kServerFields) server.*field.member = ChildText(e, QString::fromLatin1(field.name));
    server.Senha = UnscramblePassword(server.Senha);
    return server;
}

QStringList ServerAliases(const QDomDocument& doc) {
    QStringList aliases;
    for (QDomElement e = Section(doc, kServers).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        aliases << e.tagName();
    return aliases;
}

QStringList ServerAliases(const QString& rootFolder) {
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    return doc ? ServerAliases(*doc) : QStringList();
}

// Calls visit(database element, its registered server alias) for every database in document order.
// The servers are gathered once, so a long list costs one pass over each section.
template <class Visit>
void ForEachDatabase(const QDomDocument& doc, Visit visit) {
    QSet<QString> servers;
    for (QDomElement e = Section(doc, kServers).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        servers.insert(e.tagName());
    for (QDomElement e = Section(doc, kDatabases).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString alias = ChildText(e, QStringLiteral("aliasservidor"));
        visit(e, servers.contains(alias) ? alias : QString());
    }
}

template <class Visit>
void ForEachDatabase(const QString& rootFolder, Visit visit) {
    if (const std::optional<QDomDocument> doc = LoadConfig(rootFolder)) ForEachDatabase(*doc, visit);
}

QStringList DatabasesWithServer(const QDomDocument& doc) {
    QStringList items;
    ForEachDatabase(doc, [&](const QDomElement& e, const QString& serverAlias) {
        items << ChildText(e, QStringLiteral("alias")).trimmed() + u'^' + serverAlias.trimmed() + u'^';
    });
    return items;
}

QString LastAlias(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement(kLastAlias).text();
}

// The registration list read from the file's bytes in one pass, without building the document
// (which the start would pay for twice, with the nesting check): what the readers above find in the
// document, element for element. The document keeps a text when it is more than blanks or a CDATA
// section, and an element's text is all the text within it. Nothing when the file needs the document's own reading
// to say what is wrong with it: a nesting too deep or a file that is not well formed.
std::optional<uConfigXML::TRegistrationList> ScanRegistrationList(const QByteArray& bytes) {
    struct TDatabase {
        QString alias, server;
        bool aliasRead = false, serverRead = false;  // the first element of the name is the one used
    };
    QStringList servers;
    QList<TDatabase> databases;
    QString lastAlias;
    bool serversRead = false, databasesRead = false, lastAliasRead = false;
    bool inServers = false, inDatabases = false;
    QString* text = nullptr;  // the element whose text is read, and its depth
    int textDepth = 0;
    int depth = 0;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);  // as the document reads it
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                if (++depth > kMaxNesting) return std::nullopt;
                const QStringView name = reader.qualifiedName();
                if (depth == 2 && name == kServers && !serversRead) {
                    serversRead = inServers = true;
                } else if (depth == 2 && name == kDatabases && !databasesRead) {
                    databasesRead = inDatabases = true;
                } else if (depth == 2 && name == kLastAlias && !lastAliasRead) {
                    lastAliasRead = true;
                    text = &lastAlias;
                    textDepth = depth;
                } else if (depth == 3 && inServers) {
                    servers << name.toString();
                } else if (depth == 3 && inDatabases) {
                    databases.append(TDatabase());
                } else if (depth == 4 && inDatabases) {
                    TDatabase& database = databases.last();
                    if (name == QLatin1String("alias") && !database.aliasRead) {
                        database.aliasRead = true;
                        text = &database.alias;
                        textDepth = depth;
                    } else if (name == QLatin1String("aliasservidor") && !database.serverRead) {
                        database.serverRead = true;
                        text = &database.server;
                        textDepth = depth;
                    }
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (text && depth == textDepth) text = nullptr;
                if (depth == 2) inServers = inDatabases = false;
                --depth;
                break;
            case QXmlStreamReader::Characters:
                if (text && (reader.isCDATA() || !reader.text().trimmed().isEmpty())) text->append(reader.text());
                break;
            default:
                break;
        }
    }
    if (reader.hasError()) return std::nullopt;
    const QSet<QString> known(servers.begin(), servers.end());
    QStringList items;
    items.reserve(databases.size());
    for (const TDatabase& database : databases)
        items << database.alias.trimmed() + u'^' +
                     (known.contains(database.server) ? database.server.trimmed() : QString()) + u'^';
    return uConfigXML::TRegistrationList{servers, items, lastAlias};
}

// Replaces the items without firing the widget's change signals, as a user's choice would.
bool LoadNameList(const QString& rootFolder, const QString& fileName, TStringList& list) {
    QFile file(QDir(rootFolder).filePath(fileName));
    if (!file.exists()) return false;
    if (!file.open(QIODevice::ReadOnly)) RefuseRead(file);
    list.SetText(DecodeUtf8OrWindows1252(file.readAll()));
    return true;
}

template <class Widget>
bool FillItems(Widget& widget, const QStringList& items) {
    const QSignalBlocker blocker(&widget);
    widget.clear();
    widget.addItems(items);
    return widget.count() > 0;
}

}  // namespace

namespace uConfigXML {

bool CreateConfigXml(const QString& rootFolder) {
    if (QFile::exists(ConfigPath(rootFolder))) return true;
    QDomDocument doc;
    QDomElement root = doc.appendChild(doc.createElement(QStringLiteral("root"))).toElement();
    for (const QString& name : {kServers, kDatabases, kLastAlias}) root.appendChild(doc.createElement(name));
    SaveConfig(rootFolder, doc);
    return false;
}

TxmlRegServidor ReadServer(const QString& rootFolder, const QString& alias) {
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return {};
    const QDomElement e = FindAlias(*doc, kServers, alias);
    return e.isNull() ? TxmlRegServidor() : ServerFromElement(e);
}

bool ListServersToListBox(const QString& rootFolder, QListWidget& listBox) {
    return FillItems(listBox, ServerAliases(rootFolder));
}

bool ListServersToCombo(const QString& rootFolder, QComboBox& combo) {
    const QSignalBlocker blocker(&combo);
    FillItems(combo, ServerAliases(rootFolder));
    combo.setCurrentIndex(-1);
    return combo.count() > 0;
}

bool IsValidAlias(const QString& alias) {
    // QDom takes "a:b" for a prefixed name, but its reader then refuses the undeclared prefix; it
    // writes a name of any length, which its reader refuses beyond kMaxAliasLength.
    if (alias.isEmpty() || alias.size() > kMaxAliasLength || alias.contains(QLatin1Char(':'))) return false;
    const StrictDomFactories strict;
    return !QDomDocument().createElement(alias).isNull();
}

QString InvalidAliasMessage(const QString& alias) {
    if (alias.size() > kMaxAliasLength)
        return QStringLiteral("O alias tem %1 caracteres: \"Config.xml\" aceita até %2.")
            .arg(alias.size())
            .arg(kMaxAliasLength);
    return QStringLiteral(
               "O alias \"%1\" não é válido: deve começar por uma letra ou \"_\" e "
               "conter apenas letras, dígitos, \"_\", \"-\" e \".\".")
        .arg(alias);
}

QString SuggestAlias(const QString& databasePath) {
    static const QRegularExpression folderEnd(QStringLiteral("[/\\\\]"));
    QString alias = databasePath.section(folderEnd, -1).section(QLatin1Char('.'), 0, 0).toLower();
    if (alias.isEmpty()) return {};
    for (QChar& c : alias)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-')) c = QLatin1Char('_');
    if (!alias.front().isLetter() && alias.front() != QLatin1Char('_')) alias.prepend(QStringLiteral("db_"));
    return IsValidAlias(alias) ? alias : QString();
}

bool IsValidPort(const QString& port) {
    bool number = false;
    const int value = port.toInt(&number);
    return port.isEmpty() || (number && value > 0 && value <= 65535 && port == QString::number(value));
}

QString InvalidPortMessage(const QString& port) {
    return QStringLiteral("A porta \"%1\" não é válida: informe um número de 1 a 65535.").arg(port);
}

bool WriteServer(const QString& rootFolder, const TxmlRegServidor& server) {
    if (!IsValidPort(server.Porta)) throw EConfigXmlError(InvalidPortMessage(server.Porta));
    return WriteRecord(rootFolder, kServers, server.AliasServidor, server, kServerFields);
}

bool DeleteServer(const QString& rootFolder, const QString& alias) {
    return DeleteAlias(rootFolder, kServers, alias);
}

TxmlRegBanco ReadDatabase(const QString& rootFolder, const QString& alias) {
    TxmlRegBanco database;
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return database;
    const QDomElement e = FindAlias(*doc, kDatabases, alias);
    if (e.isNull()) return database;
    for (const auto& field : kDatabaseFields) database.*field.member = ChildText(e, QString::fromLatin1(field.name));
    database.Senha = UnscramblePassword(database.Senha);
    const QDomElement server = FindAlias(*doc, kServers, database.AliasServidor);
    if (!server.isNull()) {
        database.Servidor = ChildText(server, QStringLiteral("servidor"));
        database.Protocolo = ChildText(server, QStringLiteral("protocolo"));
        database.Porta = ChildText(server, QStringLiteral("porta"));
        database.DirFB = ChildText(server, QStringLiteral("dirfb"));
        database.DefLibrary = ChildText(server, QStringLiteral("deflibrary"));
    }
    return database;
}

bool ListDatabasesWithServer(const QString& rootFolder, QListWidget& listBox) {
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    return FillItems(listBox, doc ? DatabasesWithServer(*doc) : QStringList());
}

bool ListDatabasesOfServer(const QString& rootFolder, QListWidget& listBox, const QString& serverAlias) {
    QStringList items;
    ForEachDatabase(rootFolder, [&](const QDomElement& e, const QString& registeredServer) {
        if (!registeredServer.isEmpty() && registeredServer.trimmed() == serverAlias)
            items << ChildText(e, QStringLiteral("alias")).trimmed();
    });
    return FillItems(listBox, items);
}

bool ListDatabaseNamesOfServer(const QString& rootFolder, TStringList& list, const QString& serverAlias) {
    list.Clear();
    ForEachDatabase(rootFolder, [&](const QDomElement& e, const QString& registeredServer) {
        if (!registeredServer.isEmpty() && registeredServer.trimmed() == serverAlias) list.Add(e.tagName().trimmed());
    });
    return list.Count() > 0;
}

bool WriteDatabase(const QString& rootFolder, const TxmlRegBanco& database) {
    return WriteRecord(rootFolder, kDatabases, database.AliasBanco, database, kDatabaseFields);
}

bool DeleteDatabase(const QString& rootFolder, const QString& alias) {
    return DeleteAlias(rootFolder, kDatabases, alias);
}

QString ReadLastAlias(const QString& rootFolder) {
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    return doc ? LastAlias(*doc) : QString();
}

TRegistrationList ReadRegistrationList(const QString& rootFolder) {
    QFile file(ConfigPath(rootFolder));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            if (const std::optional<TRegistrationList> list = ScanRegistrationList(bytes)) return *list;
    }
    // No file, one that cannot be read or one the pass cannot take: the document says what there is.
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return {};
    return {ServerAliases(*doc), DatabasesWithServer(*doc), LastAlias(*doc)};
}

bool WriteLastAlias(const QString& rootFolder, const QString& alias) {
    std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    if (!doc) return false;
    const StrictDomFactories strict;
    QDomElement root = doc->documentElement();
    // Opening the same database again leaves the file as it is.
    if (!root.firstChildElement(kLastAlias).isNull() && LastAlias(*doc) == alias) return true;
    SetChildText(*doc, root, kLastAlias, alias);
    SaveConfig(rootFolder, *doc);
    return true;
}

bool AliasExists(const QString& rootFolder, const QString& section, const QString& alias) {
    const std::optional<QDomDocument> doc = LoadConfig(rootFolder);
    return doc && !FindAlias(*doc, section, alias).isNull();
}

bool LoadCharSetList(const QString& rootFolder, TStringList& list) {
    return LoadNameList(rootFolder, QStringLiteral("CharSet.txt"), list);
}

bool LoadCollationList(const QString& rootFolder, TStringList& list) {
    return LoadNameList(rootFolder, QStringLiteral("Collation.txt"), list);
}

bool LoadCharSetCollations(const QString& rootFolder, const QString& charSet, TStringList& list) {
    TStringList pairs;
    if (!LoadNameList(rootFolder, QStringLiteral("CharSetCollations.txt"), pairs)) return false;
    QStringList collations;
    for (const QString& line : pairs.Lines()) {
        const QStringList names = line.simplified().split(QLatin1Char(' '));
        if (names.size() == 2 && names.at(0).compare(charSet.trimmed(), Qt::CaseInsensitive) == 0)
            collations << names.at(1);
    }
    list.Assign(collations);
    return true;
}

}  // namespace uConfigXML
