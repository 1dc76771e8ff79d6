/*
 * Builds the update dialog's download addresses, reads the published version file, compares dotted
 * release numbers and turns the result into the download question, the instruction text and the
 * package digest check. None of it touches a window or the network. The dialog reads the version
 * file, asks the question, downloads the package, then checks the digest. The functions share no
 * state, so they can be called in any order.
 */
#include "UpdateCheck.h"

#include <QCryptographicHash>
#include <QFile>

#include "IniFile.h"
#include "PreferenceTexts.h"

namespace UpdateCheck {

QString DownloadUrl(const QString& site, const QString& fileName) {
    QString base = site.trimmed();
    // Only one trailing separator is dropped, so "site.org/" becomes "site.org" before the scheme
    // handling and the "/download/" join, which avoids a doubled slash.
    if (base.endsWith('/') || base.endsWith('\\')) base.chop(1);
    return "https://" + PreferenceTexts::SiteWithoutSchemes(base) + "/download/" + fileName;
}

TVersionFile ReadVersionFile(const QString& fileName, const QString& section) {
    const TIniFile ini(fileName);
    TVersionFile file;
    file.version = ini.ReadString(section, "Version", "0");
    file.release = ini.ReadString(section, "Release", "0");
    // Trimmed so that stray spaces around the hex in the ini text do not fail the digest
    // comparison.
    file.sha256 = ini.ReadString(section, "Sha256", "").trimmed();
    return file;
}

int CompareReleases(const QString& a, const QString& b) {
    const QStringList left = a.trimmed().split('.');
    const QStringList right = b.trimmed().split('.');
    // Loops to the longer list. QStringList::value returns an empty string past the end, and that
    // parses as 0, so "81" and "81.0" come out equal.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // toULongLong yields 0 when the text is no number. Comparing numbers rather than text puts
        // "100.0" after "99.0": 100 > 99 gives 1.
        const qulonglong x = left.value(i).trimmed().toULongLong();
        const qulonglong y = right.value(i).trimmed().toULongLong();
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

TQuestion DownloadQuestion(const QString& serverRelease, const QString& serverVersion, const QString& ownRelease,
                           const QString& ownFileVersion) {
    const int order = CompareReleases(serverRelease, ownRelease);
    // The same release is offered anyway with default No. An older server release also defaults to
    // No, and only a newer one defaults to Yes.
    if (order == 0)
        return {QString::fromUtf8("Sua versão (") + ownFileVersion + QString::fromUtf8(") está atualizada.") + "\n" +
                    "Deseja baixar assim mesmo ?",
                false};
    const QString current = QString::fromUtf8("Sua versão atual é a ") + ownFileVersion + "." + "\n";
    if (order < 0)
        return {current + QString::fromUtf8("Deseja baixar a versão menos recente ") + serverVersion + "?", false};
    return {current + QString::fromUtf8("Deseja baixar a versão mais recente ") + serverVersion + "?", true};
}

QStringList InstructionLines(const QString& zipName, const QString& installerName, const QString& workFolder,
                             bool install) {
    QString folder = workFolder;
    // Only a trailing '/' is removed from the folder, not a backslash.
    if (folder.endsWith('/')) folder.chop(1);
    // Both branches return exactly ten lines; the install text is padded with empty strings to
    // that count.
    if (install)
        return {QString::fromUtf8("O pacote de instalação ") + zipName +
                    QString::fromUtf8(" será baixado e descompactado na pasta: "),
                "",
                folder,
                "",
                QString::fromUtf8("Após o download do pacote, o processo de instalação será iniciado automaticamente."),
                "",
                "",
                "",
                "",
                ""};
    return {QString::fromUtf8("O pacote de instalação ") + zipName + QString::fromUtf8(" será baixado na pasta: "),
            "",
            folder,
            "",
            "Para instalar a nova versão execute o seguinte procedimento:",
            "",
            "1) Feche o aplicativo.",
            "2) Entre na pasta " + folder + ".",
            "3) Descompacte o arquivo " + zipName + QString::fromUtf8(" de preferência nessa mesma pasta."),
            "4) Execute o programa instalador " + installerName + "."};
}

bool DigestMatches(const QString& fileName, const QString& publishedHex) {
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Short-circuit order means an empty digest is rejected before the file is opened. addData
    // fails when the file cannot be read to the end.
    if (publishedHex.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return false;
    return QString::fromLatin1(hash.result().toHex()).compare(publishedHex.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace UpdateCheck
