/*
 * Answers version queries for one file at a time. The running executable takes its numbers and
 * texts from VersionInfo. A recognised Firebird command-line tool is run with "-z" and its version
 * line is parsed. Any other file yields nothing. Every getter resolves a blank file argument to
 * FileName and then goes through ReadVersionData, which keeps the last result keyed by absolute
 * path plus a size-and-modification stamp, so the ten getters called by GetFileResources run a
 * tool at most once. Fetch stores each text in its matching field, which the header's accessors
 * return.
 */
#include "bsFileVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "VersionInfo.h"

namespace {

// The Firebird command-line tools that print their version line with "-z".
const QStringList kFirebirdTools = {"gbak", "gfix",    "gstat",    "fbstat",     "isql", "isql-fb",
                                    "gsec", "nbackup", "fbsvcmgr", "fbtracemgr", "gpre", "qli"};

QString ExecutablePath() {
    return QCoreApplication::applicationFilePath();
}

// The name is compared in lower case with a trailing ".exe" dropped, so "GBAK.EXE" and "gbak" both
// match. The path must also be an existing regular file that is executable.
bool IsFirebirdTool(const QFileInfo& info) {
    QString name = info.fileName().toLower();
    if (name.endsWith(".exe")) name.chop(4);
    return info.isFile() && info.isExecutable() && kFirebirdTools.contains(name);
}

// The tool's output for "-z", with no shell and nothing on its standard input (isql would wait).
QString RunVersionSwitch(const QString& tool) {
    // Waits up to 15 seconds; a tool that hangs is killed, and whatever it printed by then is
    // still returned. A tool that fails to start gives an empty string, which the version pattern
    // cannot match. Both output streams are merged, so a version line on either one is read.
    QProcess process;
    process.setProgram(tool);
    process.setArguments({"-z"});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) return {};
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAll());
}

}  // namespace

TbsFileVersion::TbsFileVersion(QObject* owner) : QObject(owner), FFileName(ExecutablePath()) {
    GetFileResources(FFileName);
}

void TbsFileVersion::SetFileName(const QString& value) {
    // Whitespace-only counts as blank. Nothing is re-read here, so the stored texts and numbers
    // keep their old values until a getter runs again.
    FFileName = value.trimmed().isEmpty() ? ExecutablePath() : value;
}

QString TbsFileVersion::ResolveFileName(const QString& AFile) {
    // A blank AFile falls back to FileName, which is itself reset to the executable's path if it
    // is blank.
    if (FFileName.trimmed().isEmpty()) FFileName = ExecutablePath();
    return AFile.trimmed().isEmpty() ? FFileName : AFile;
}

const TbsFileVersion::TVersionData& TbsFileVersion::ReadVersionData(const QString& file) {
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    // The stamp joins the size and the modification time in milliseconds, so a file that is
    // rewritten is read again. A missing file gets an empty stamp and all-false data, and stays
    // cached that way while it is missing.
    const QString stamp =
        info.exists() ? QString::number(info.size()) + "@" + QString::number(info.lastModified().toMSecsSinceEpoch())
                      : QString();
    if (path == FCachedPath && stamp == FCachedStamp) return FCached;
    FCachedPath = path;
    FCachedStamp = stamp;
    // The cache key is stored before any check, so a file with no version information is also
    // cached and is not probed again.
    FCached = TVersionData{};
    if (!info.exists()) return FCached;
    // Canonical paths are compared, so a relative path or a link to the running executable is
    // still recognised as the program.
    if (info.canonicalFilePath() == QFileInfo(ExecutablePath()).canonicalFilePath()) {
        FCached.program = true;
        FCached.numbers[0] = VersionInfo::Major();
        FCached.numbers[1] = VersionInfo::Minor();
        FCached.numbers[2] = VersionInfo::Release();
        FCached.numbers[3] = VersionInfo::Build();
    } else if (IsFirebirdTool(info)) {
        // For "LI-V3.0.11.33637" the four captures are 3, 0, 11 and 33637. That gives toolVersion
        // "3.0.11.33637" and numbers {3, 0, 11, 33637}.
        static const QRegularExpression versionLine(R"(\b[A-Z]{2}-[A-Z](\d+)\.(\d+)\.(\d+)\.(\d+)\b)");
        const QRegularExpressionMatch m = versionLine.match(RunVersionSwitch(path));
        if (m.hasMatch()) {
            FCached.found = true;
            FCached.toolVersion =
                QString("%1.%2.%3.%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
            for (int i = 0; i < 4; ++i) FCached.numbers[i] = static_cast<quint16>(m.captured(i + 1).toUInt());
        }
    }
    return FCached;
}

QString TbsFileVersion::GetValue(const QString& AFile, const QString& AKey) {
    const TVersionData& data = ReadVersionData(ResolveFileName(AFile));
    // For the program, every key goes to VersionInfo::Value, including keys beyond the ten named
    // properties.
    if (data.program) return VersionInfo::Value(AKey);
    // A tool's version line tells its file and product version, nothing more.
    if (data.found && (AKey.compare("FileVersion", Qt::CaseInsensitive) == 0 ||
                       AKey.compare("ProductVersion", Qt::CaseInsensitive) == 0))
        return data.toolVersion;
    return {};
}

bool TbsFileVersion::GetFileVersionEx(const QString& AFile) {
    // Everything is cleared first, so a false result leaves zeros and an empty Version.
    FVersion.clear();
    FMajor = FMinor = FRelease = FBuild = 0;
    const TVersionData& data = ReadVersionData(AFile.trimmed().isEmpty() ? FFileName : AFile);
    if (!data.program && !data.found) return false;
    FMajor = data.numbers[0];
    FMinor = data.numbers[1];
    FRelease = data.numbers[2];
    FBuild = data.numbers[3];
    // Build is kept only in FBuild: a tool read as 3.0.11.33637 gives Version "3.0.11".
    FVersion = QString("%1.%2.%3").arg(FMajor).arg(FMinor).arg(FRelease);
    return true;
}

QString TbsFileVersion::Fetch(const QString& AFile, const char* key, QString& property) {
    // The stored text and the returned text are the same, so a getter's result always agrees with
    // its accessor afterwards.
    property = GetValue(AFile, QString::fromLatin1(key));
    return property;
}

void TbsFileVersion::GetFileResources(const QString& AFile) {
    GetCompanyName(AFile);
    GetFileDescription(AFile);
    GetFileVersion(AFile);
    GetInternalName(AFile);
    GetLegalCopyright(AFile);
    GetLegalTrademarks(AFile);
    GetOriginalFilename(AFile);
    GetProductName(AFile);
    GetProductVersion(AFile);
    GetComments(AFile);
}

QString TbsFileVersion::GetCompanyName(const QString& AFile) {
    return Fetch(AFile, "CompanyName", FCompanyName);
}
QString TbsFileVersion::GetFileDescription(const QString& AFile) {
    return Fetch(AFile, "FileDescription", FFileDescription);
}
QString TbsFileVersion::GetFileVersion(const QString& AFile) {
    return Fetch(AFile, "FileVersion", FFileVersion);
}
QString TbsFileVersion::GetInternalName(const QString& AFile) {
    return Fetch(AFile, "InternalName", FInternalName);
}
QString TbsFileVersion::GetLegalCopyright(const QString& AFile) {
    return Fetch(AFile, "LegalCopyright", FLegalCopyright);
}
QString TbsFileVersion::GetLegalTrademarks(const QString& AFile) {
    return Fetch(AFile, "LegalTrademarks", FLegalTrademarks);
}
QString TbsFileVersion::GetOriginalFilename(const QString& AFile) {
    return Fetch(AFile, "OriginalFilename", FOriginalFilename);
}
QString TbsFileVersion::GetProductName(const QString& AFile) {
    return Fetch(AFile, "ProductName", FProductName);
}
QString TbsFileVersion::GetProductVersion(const QString& AFile) {
    return Fetch(AFile, "ProductVersion", FProductVersion);
}
QString TbsFileVersion::GetComments(const QString& AFile) {
    return Fetch(AFile, "Comments", FComments);
}
