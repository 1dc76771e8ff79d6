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

THelpResult ShowHelp(const QString& fileName) {
    const THelpResult result = OpenHelpFile(fileName);
    if (result == THelpResult::Missing)
        prompter().message(QString::fromUtf8("Arquivo não encontrado!"));
    else if (result == THelpResult::Failed)
        prompter().error(QString::fromUtf8("Erro ao abrir o arquivo!"));
    return result;
}
