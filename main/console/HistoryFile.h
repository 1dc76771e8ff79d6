// main/console/HistoryFile.h — the SQL console's query history as a file per database alias: its
// name, its lines ("n@statement", line breaks inside a statement written as "^") and writing it
// whole.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

// An alias that cannot be part of the history file's name.
class EHistoryFileError : public std::runtime_error {
public:
    explicit EHistoryFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace HistoryFile {

// folder + "SQLInterativa_" + alias + ".sql"; folder ends with "/". An alias holding "/" would
// name a file elsewhere: EHistoryFileError.
QString PathFor(const QString& folder, const QString& alias);

// One line per statement, CR LF after each: its position from 1, "@", the statement trimmed with
// every CR LF pair as "^". UTF-8.
QByteArray Encode(const QStringList& statements);
// A statement per line (a line ends at CR LF, LF or CR): the text after the first "@", or the whole
// line without one, with every "^" as CR LF. UTF-8, or Windows-1252 when the bytes are not UTF-8.
QStringList Decode(const QByteArray& bytes);

// The file is replaced only once all of it was written: a failure keeps the old one and raises
// the file error.
void Save(const QString& path, const QStringList& statements);
QStringList Load(const QString& path);

}  // namespace HistoryFile
