/*
 * Names log files from the folder, alias, operation word and time, and saves the lines as UTF-8
 * ended by CR LF through an atomic write.
 */
#include "OperationLog.h"

#include <QDir>

#include "CheckedFileWriter.h"

namespace OperationLog {

QString FileName(const QString& arquivosFolder, const QString& alias, const QString& word, const QDateTime& when) {
    return QDir(arquivosFolder)
        .filePath(alias + "_" + word + "_" + when.toString("ddMMyyyy") + "_" + when.toString("HHmmss") + ".txt");
}

void Save(const QString& fileName, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    // The folder is created first, so a missing work folder does not fail the write.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    WriteFileAtomically(fileName, bytes);
}

}  // namespace OperationLog
