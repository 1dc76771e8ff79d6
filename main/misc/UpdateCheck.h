// main/misc/UpdateCheck.h — what the update dialog decides without a window or a network: the
// addresses on the maker's site, the version file's facts, how two releases compare and the
// question that follows, and the instructions shown.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace UpdateCheck {

// "https://" + site + "/download/" + fileName: the site trimmed, one trailing "/" or "\" removed and
// every scheme it begins with taken away, so it is never reached over plain HTTP.
QString DownloadUrl(const QString& site, const QString& fileName);

// The version file: an ini text whose section, named by the program's file description, holds
// "Version" (shown to the user), "Release" (compared) and "Sha256" (the package's digest, hex);
// "0", "0" and "" when absent.
struct TVersionFile {
    QString version = "0";
    QString release = "0";
    QString sha256;
};
TVersionFile ReadVersionFile(const QString& fileName, const QString& section);

// Releases compared by their numeric components ("100.0" after "99.0", "81.0" equal to "81"); a
// component that is no number compares as 0. Negative, zero or positive as a is before, equal to or
// after b.
int CompareReleases(const QString& a, const QString& b);

// The question before the download, its default Yes only for a newer release.
struct TQuestion {
    QString text;
    bool defaultYes = false;
};
TQuestion DownloadQuestion(const QString& serverRelease, const QString& serverVersion, const QString& ownRelease,
                           const QString& ownFileVersion);

// The ten instruction lines, for the package downloaded only or also installed.
QStringList InstructionLines(const QString& zipName, const QString& installerName, const QString& workFolder,
                             bool install);

// The file's SHA-256 equals the published hex digest (letter case aside); false for a file that
// cannot be read or an empty digest.
bool DigestMatches(const QString& fileName, const QString& publishedHex);

}  // namespace UpdateCheck
