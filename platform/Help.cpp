/*
 * Builds paths under a root folder's Help subfolder and opens a help file with the desktop's
 * default handler, telling missing files from failed opens.
 */
#include "Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpFilePath(const QString& rootFolder, const QString& fileName) {
    return QDir(rootFolder).filePath("Help/" + fileName);
}

THelpResult OpenHelpFile(const QString& fileName) {
    const QFileInfo info(fileName);
    // A folder or an absent path is Missing and never reaches the desktop.
    if (!info.isFile()) return THelpResult::Missing;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? THelpResult::Opened
                                                                                   : THelpResult::Failed;
}
