/*
 * Finds a Firebird installation's folders, tools, client library, alias entries and versions, from
 * the folder the caller names or the default instance. LayoutOf turns that folder into a TLayout,
 * telling the upstream layout from the Debian one by comparing it with the Debian instance folder.
 * Every lookup starts from that layout, and the server's $(…) macros resolve through kDirMacros.
 * Tool versions and the Debian folder are cached behind mutexes, because finding either touches
 * the disk or starts a process.
 */
#include "FirebirdInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <limits>
#include <map>
#include <memory>

#include "PxoIntf.h"
#include "TextCodec.h"
#include "bsFileVersion.h"
#include "ztFuncs.h"

namespace {

// An installation keeps its files under its own folder (the upstream archive), or spread over the
// system where the Debian packages put them.
struct TLayout {
    QString root;    // with its trailing "/"; "" when there is no installation
    QString series;  // the Debian packages' series ("3.0"); "" for the upstream layout
    bool Debian() const { return !series.isEmpty(); }
};

// The folders the server's configuration files name as macros. A relative folder is under the
// installation's own; "%1" is the Debian series.
struct TDirMacro {
    const char* name;
    const char* upstream;
    const char* debian;
};
// A macro with an empty entry resolves to the root itself, without its trailing "/". Relative
// Debian entries are resolved against the instance folder: "../.." under
// "/usr/lib/x86_64-linux-gnu/firebird/3.0/" gives "/usr/lib/x86_64-linux-gnu".
const TDirMacro kDirMacros[] = {
    {"root", "", ""},
    {"dir_conf", "", ""},
    {"dir_bin", "bin", "bin"},
    {"dir_sbin", "bin", "/usr/sbin"},
    {"dir_lib", "lib", "../.."},
    {"dir_inc", "include", "include"},
    {"dir_doc", "doc", "/usr/share/doc/firebird%1-common-doc"},
    {"dir_udf", "UDF", "UDF"},
    {"dir_sample", "examples", "/usr/share/doc/firebird%1-common-doc/examples"},
    {"dir_sampleDb", "examples/empbuild", "/usr/share/doc/firebird%1-common-doc/examples/empbuild"},
    {"dir_help", "help", "/var/lib/firebird/%1/system"},
    {"dir_intl", "intl", "intl"},
    {"dir_misc", "misc", "misc"},
    {"dir_secDb", "", "/var/lib/firebird/%1/system"},
    {"dir_msg", "", ""},
    {"dir_log", "", "/var/log/firebird"},
    {"dir_guard", "/tmp/firebird", "/run/firebird%1"},
    {"dir_plugins", "plugins", "plugins"},
};

// Debian's own names first: on a Debian system "isql" may well be another program.
struct TToolNames {
    const char* debian;
    const char* upstream;
};
// Isql leaves the switch and shares the final return with any value the switch does not list.
TToolNames NamesOf(TFirebirdTool tool) {
    switch (tool) {
        case TFirebirdTool::Gbak:
            return {"gbak", "gbak"};
        case TFirebirdTool::Gstat:
            return {"fbstat", "gstat"};
        case TFirebirdTool::Gfix:
            return {"gfix", "gfix"};
        case TFirebirdTool::Isql:
            break;
    }
    return {"isql-fb", "isql"};
}

// Takes the first folder of /usr/lib that has a non-empty "firebird" subfolder, and the last
// series in name order, with a trailing "/"; "" when none has one.
QString FindDebianInstanceFolder() {
    for (const QFileInfo& arch : QDir("/usr/lib").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir firebird(arch.filePath() + "/firebird");
        const QStringList series = firebird.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!series.isEmpty()) return firebird.filePath(series.last()) + "/";
    }
    return {};
}

// Finding it reads every folder of /usr/lib, and opening a database asks for it several times:
// the folder found is kept while it is there.
QString DebianInstanceFolder() {
    static QMutex lock;
    static QString found;
    const QMutexLocker locked(&lock);
    // An empty result is not remembered, so while no Debian instance exists every call searches
    // /usr/lib again.
    if (found.isEmpty() || !QFileInfo(found).isDir()) found = FindDebianInstanceFolder();
    return found;
}

TLayout LayoutOf(const QString& dirFB) {
    const QString folder = dirFB.trimmed().isEmpty() ? GetInstanceFolder() : IncludeBackslash(dirFB);
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) return {};
    const QString debian = DebianInstanceFolder();
    // Canonical paths are compared so a symlinked or differently written path to the Debian
    // instance still counts as Debian.
    const bool isDebian = !debian.isEmpty() && info.canonicalFilePath() == QFileInfo(debian).canonicalFilePath();
    // The series is the folder's last name: "/usr/lib/x86_64-linux-gnu/firebird/3.0/" gives "3.0".
    return {folder, isDebian ? QDir(folder).dirName() : QString()};
}

// The folder a macro names, without a trailing "/"; null when the installation defines none.
QString MacroFolder(const TLayout& layout, const QString& name, const QString& thisFolder) {
    // "this" is the alias file's own canonical folder; GetSampleDatabasePath passes none, which is
    // harmless because it never asks for "this".
    if (name.compare("this", Qt::CaseInsensitive) == 0) return thisFolder;
    for (const TDirMacro& m : kDirMacros) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) != 0) continue;
        const QString folder =
            layout.Debian() ? QString::fromLatin1(m.debian).arg(layout.series) : QString::fromLatin1(m.upstream);
        // An absolute Debian entry is kept as it is, so "/run/firebird%1" with series "3.0"
        // becomes "/run/firebird3.0".
        return QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : layout.root + folder);
    }
    // A null string, unlike an empty one, tells ExpandMacros that the macro is unknown.
    return {};
}

// "" when the text names a folder the installation does not define.
QString ExpandMacros(const TLayout& layout, const QString& text, const QString& thisFolder) {
    // Captures the text between "$(" and ")". Upstream root "/opt/firebird/" turns
    // "$(dir_sampleDb)/employee.fdb" into "/opt/firebird/examples/empbuild/employee.fdb".
    static const QRegularExpression macro(R"(\$\(([^)]*)\))");
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : macro.globalMatch(text)) {
        const QString folder = MacroFolder(layout, m.captured(1).trimmed(), thisFolder);
        // A single unknown macro voids the whole value rather than leaving part of the path
        // unexpanded.
        if (folder.isNull()) return {};
        out += text.mid(from, m.capturedStart() - from) + folder;
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The value of the first entry naming the alias, outside comments and settings blocks.
QString AliasValue(const QString& text, const QString& alias) {
    // The brace depth carries across lines, so a block spanning several lines is skipped whole,
    // while the quote state starts again on each line.
    int depth = 0;
    for (const QString& line : text.split('\n')) {
        QString outside;
        bool quoted = false;
        for (const QChar c : line) {
            if (c == '"') quoted = !quoted;
            // A "#" inside double quotes is part of the value, not a comment.
            if (!quoted && c == '#') break;
            if (!quoted && c == '{') {
                ++depth;
            } else if (!quoted && c == '}') {
                // A stray "}" cannot push the depth below zero and hide the rest of the file.
                depth = std::max(0, depth - 1);
            } else if (depth == 0) {
                outside += c;
            }
        }
        const qsizetype eq = outside.indexOf('=');
        // The key is matched trimmed and case-insensitively, and lines without "=" are skipped.
        // Each line is checked in file order, so the first match wins.
        if (eq < 0 || outside.left(eq).trimmed().compare(alias.trimmed(), Qt::CaseInsensitive) != 0) continue;
        QString value = outside.mid(eq + 1).trimmed();
        // For `employee = "/db/e.fdb" # x` the value is "/db/e.fdb".
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Asking a tool for its version starts a process: each tool file is asked once, and again only
// after it changed (its reader keeps what it read while the file's size and time stay the same).
QString ToolVersion(const QString& path) {
    if (path.isEmpty()) return {};
    static QMutex lock;
    static std::map<QString, std::unique_ptr<TbsFileVersion>> readers;
    const QMutexLocker locked(&lock);
    // One reader per path is kept for the program's life; operator[] creates the empty slot on
    // first use.
    std::unique_ptr<TbsFileVersion>& reader = readers[path];
    if (!reader) reader = std::make_unique<TbsFileVersion>();
    return reader->GetFileVersion(path);
}

// The folder must end with "/". The soname is tried first, then the first libfbclient.so* in name
// order.
QString ClientLibraryIn(const QString& folder) {
    const QString soname = ClientLibFileName(TPxoClientLib::clFBClient);
    if (QFileInfo(folder + soname).isFile()) return folder + soname;
    const QStringList names = QDir(folder).entryList({"libfbclient.so*"}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + names.first();
}

}  // namespace

QString GetInstanceFolder() {
    // "/opt/firebird" wins even on a system that also has the Debian packages.
    if (QFileInfo("/opt/firebird").isDir()) return "/opt/firebird/";
    return DebianInstanceFolder();
}

QString GetToolPath(const QString& ADirFB, TFirebirdTool ATool) {
    const TLayout layout = LayoutOf(ADirFB);
    if (layout.root.isEmpty()) return {};
    // Folders are searched in this order, and in each one the Debian name comes before the
    // upstream name.
    QStringList folders = {layout.root + "bin/", layout.root};
    if (layout.Debian()) folders << "/usr/bin/";
    const TToolNames names = NamesOf(ATool);
    for (const QString& folder : folders) {
        for (const char* name : {names.debian, names.upstream}) {
            const QFileInfo info(folder + QLatin1String(name));
            // A file that exists but is not executable is passed over for the next candidate.
            if (info.isFile() && info.isExecutable()) return info.filePath();
        }
    }
    return {};
}

QString GetGbakPath(const QString& ADirFB) {
    return GetToolPath(ADirFB, TFirebirdTool::Gbak);
}
QString GetGstatPath(const QString& ADirFB) {
    return GetToolPath(ADirFB, TFirebirdTool::Gstat);
}
QString GetGfixPath(const QString& ADirFB) {
    return GetToolPath(ADirFB, TFirebirdTool::Gfix);
}
QString GetIsqlPath(const QString& ADirFB) {
    return GetToolPath(ADirFB, TFirebirdTool::Isql);
}

QString GetClientLibPath(const QString& ADirFB) {
    const TLayout layout = LayoutOf(ADirFB);
    if (layout.root.isEmpty()) return {};
    const QString lib = layout.root + "lib/";
    // When "lib/" exists but holds no library, the root is not searched.
    return ClientLibraryIn(QFileInfo(lib).isDir() ? lib : layout.root);
}

QString FindClientLibrary(const QString& ADirFB) {
    const QString folder = ADirFB.trimmed().isEmpty() ? GetInstanceFolder() : IncludeBackslash(ADirFB);
    const QString inLib = folder.isEmpty() ? QString() : ClientLibraryIn(folder + "lib/");
    // With no folder, "" plus the soname leaves the bare name for the system loader.
    return inLib.isEmpty() ? folder + ClientLibFileName(TPxoClientLib::clFBClient) : inLib;
}

QString GetGbakVersion(const QString& ADirFB) {
    return ToolVersion(GetGbakPath(ADirFB));
}
QString GetGstatVersion(const QString& ADirFB) {
    return ToolVersion(GetGstatPath(ADirFB));
}
QString GetGfixVersion(const QString& ADirFB) {
    return ToolVersion(GetGfixPath(ADirFB));
}
QString GetServerVersion(const QString& ADirFB) {
    return GetGbakVersion(ADirFB);
}

int GetServerVersionNumber(const QString& ADirFB, const QString& AVersionText) {
    const QString digits = OnlyDigitsAndPoint(AVersionText.isEmpty() ? GetServerVersion(ADirFB) : AVersionText);
    const auto part = [&digits](int n) -> qint64 {
        bool ok = false;
        const int value = ExtractField(digits, n, ".").toInt(&ok);
        return ok ? value : 0;
    };
    // qint64 keeps the multiplication from overflowing; "3.0.11.33637" gives 3 × 1000000 + 0 ×
    // 1000 + 11 = 3000011.
    const qint64 number = part(1) * 1000000 + part(2) * 1000 + part(3);
    return number > std::numeric_limits<int>::max() ? 0 : static_cast<int>(number);
}

QString FindAliasPath(const QString& ADirFB, const QString& AAlias) {
    const TLayout layout = LayoutOf(ADirFB);
    if (layout.root.isEmpty() || AAlias.trimmed().isEmpty()) return {};
    // An unknown version counts as 0, below 3000000, so "aliases.conf" is read.
    const QString name = GetServerVersionNumber(ADirFB) < 3000000 ? "aliases.conf" : "databases.conf";
    QFile file(layout.root + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString value = AliasValue(DecodeUtf8OrWindows1252(file.readAll()), AAlias);
    return ExpandMacros(layout, value, QFileInfo(file.fileName()).canonicalPath());
}

QString GetSampleDatabasePath(const QString& ADirFB) {
    const TLayout layout = LayoutOf(ADirFB);
    if (layout.root.isEmpty()) return {};
    const QString path = MacroFolder(layout, "dir_sampleDb", {}) + "/employee.fdb";
    return QFileInfo(path).isFile() ? path : QString();
}

bool DeleteTempDatabases(const QString& AFolder) {
    if (AFolder.trimmed().isEmpty()) return false;
    const QString folder = IncludeBackslash(AFolder);
    bool deleted = false;
    // Tries each of the nine names from 2 to 10 and skips a missing one without failing the call.
    for (int n = 2; n <= 10; ++n) {
        const QString path = folder + "secdbfib" + QString::number(n) + ".fdb";
        if (QFileInfo::exists(path) && QFile::remove(path)) deleted = true;
    }
    return deleted;
}
