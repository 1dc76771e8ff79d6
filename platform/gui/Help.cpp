/*
 * Builds help file paths under a root's Help folder and opens files with the desktop's handler for
 * their kind. ShowHelp tries each candidate in order through OpenHelpFile. A failed open shows an
 * error box and ends the search. When no candidate exists, it collects their bare names into one
 * not-found message.
 */
#include "Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "Prompter.h"

QString HelpFilePath(const QString& rootFolder, const QString& fileName) {
    return QDir(rootFolder).filePath("Help/" + fileName);
}

THelpResult OpenHelpFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile()) return THelpResult::Missing;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? THelpResult::Opened
                                                                                   : THelpResult::Failed;
}

THelpResult ShowHelp(const QStringList& fileNames) {
    QStringList names;
    for (const QString& fileName : fileNames) {
        const THelpResult result = OpenHelpFile(fileName);
        if (result == THelpResult::Failed) prompter().error(QString::fromUtf8("Erro ao abrir o arquivo!"));
        // Only Missing goes on to the next name; Opened and Failed both end the search, so an
        // existing file that will not open hides the later ones.
        if (result != THelpResult::Missing) return result;
        names << QFileInfo(fileName).fileName();
    }
    // Where to put the manual, so the next F1 finds it.
    const QString folder = fileNames.isEmpty() ? QString() : QFileInfo(fileNames.first()).absolutePath();
    prompter().message(
        QString::fromUtf8("Arquivo não encontrado!\n\n") +
        (names.size() == 1 ? QString::fromUtf8("Arquivo procurado: ") : QString::fromUtf8("Arquivos procurados: ")) +
        names.join(QString::fromUtf8(" ou ")) + "\n" + QString::fromUtf8("Pasta: ") + QDir::toNativeSeparators(folder));
    return THelpResult::Missing;
}
