// main/console/ConsoleFiles.h — the SQL console's files: the query history per database alias (its
// name, its lines "n@statement" with line breaks inside a statement written as "^") and the script
// files the editors load and save. Every file is written whole or not at all.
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

namespace ConsoleFiles {

// folder + "SQLInterativa_" + alias + ".sql"; folder ends with "/". An alias holding "/" would
// name a file elsewhere: EHistoryFileError.
QString HistoryPath(const QString& folder, const QString& alias);

// One line per statement, CR LF after each: its position from 1, "@", the statement trimmed with
// every line end (CR LF, LF or a lone CR) as "^". UTF-8.
QByteArray EncodeHistory(const QStringList& statements);
// A statement per line (a line ends at CR LF, LF or CR): the text after the first "@", or the whole
// line without one, with every "^" as CR LF. UTF-8, or Windows-1252 when the bytes are not UTF-8.
QStringList DecodeHistory(const QByteArray& bytes);

// The file is replaced only once all of it was written and read back as LoadHistory reads it: a
// failure keeps the old one and raises the file error, as does a file that cannot be read, and a
// statement that would not come back as saved (a "^" in it) raises, naming it. It is readable by
// its owner only.
void SaveHistory(const QString& path, const QStringList& statements);
QStringList LoadHistory(const QString& path);

// A script file's text: UTF-8, or Windows-1252 when its bytes are not UTF-8; written as UTF-8, a
// new file readable by its owner only.
QString ReadScript(const QString& path);
void WriteScript(const QString& path, const QString& text);

}  // namespace ConsoleFiles
