// main/maintenance/OperationLog.h — the log files the backup, restore, statistics and validation
// dialogs leave in the work folder: one name rule and one way of writing them.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace OperationLog {

// arquivosFolder + alias + "_" + word + "_DDMMAAAA_HHMMSS.txt"; an empty alias leaves the name
// beginning with the underscore. The words are "backup", "restore", "estatisticas", "validacao"
// and "reparacao".
QString FileName(const QString& arquivosFolder, const QString& alias, const QString& word, const QDateTime& when);

// The lines as UTF-8 text, each ended by CR LF, replacing a file of the same name. Written
// atomically: a failed save throws and leaves an older file as it was.
void Save(const QString& fileName, const QStringList& lines);

}  // namespace OperationLog
