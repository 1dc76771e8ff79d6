/*
 * Reads and writes the console's history and script files as whole byte blocks. History text is
 * encoded by EncodeHistory as one numbered line per statement and decoded by DecodeHistory.
 * SaveHistory passes the written bytes back through DecodeHistory before the write completes, and
 * raises if any statement would come back different. Scripts are read as UTF-8 or Windows-1252 and
 * written as UTF-8. Failures from the atomic writer reach callers as EDatabaseError with the
 * writer's message.
 */
#include "ConsoleFiles.h"

#include <QFileInfo>
#include <QIODevice>

#include "CheckedFileWriter.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoBlob.h"
#include "StringList.h"
#include "TextCodec.h"

namespace ConsoleFiles {

namespace {

// Statements can hold passwords (alter user ... password): a history, and a script file the
// program creates, are the user's alone. A script file that exists keeps the mode it has.
void WriteWhole(const QString& path, const QByteArray& bytes, bool keepMode, const TReadBack& readBack = {}) {
    // The private mode is chosen whenever keepMode is false or the file does not exist yet. A
    // history therefore always gets it, and a script only when it is new; an existing script is
    // passed kSharedFileMode.
    const bool setMode = !keepMode || !QFileInfo::exists(path);
    try {
        WriteFileAtomically(path, bytes, setMode ? kPrivateFileMode : kSharedFileMode, readBack);
    } catch (const EFileWriteError& e) {
        // Callers see the writer's failure as EDatabaseError, carrying the same message.
        throw EDatabaseError(e.Message());
    }
}

QByteArray ReadWhole(const QString& path) {
    QByteArray bytes;
    LoadFromFileWith(path, [&](QIODevice& file) { bytes = file.readAll(); });
    return bytes;
}

}  // namespace

QString HistoryPath(const QString& folder, const QString& alias) {
    if (alias.contains('/'))
        throw EHistoryFileError(
            QString::fromUtf8("O alias \"%1\" não pode compor o nome do arquivo de histórico.").arg(alias));
    // With folder "perfis/" and alias "prod" the path is "perfis/SQLInterativa_prod.sql". No
    // separator is added, so the folder must end with "/".
    return folder + "SQLInterativa_" + alias + ".sql";
}

QByteArray EncodeHistory(const QStringList& statements) {
    QString text;
    for (qsizetype i = 0; i < statements.size(); ++i)
        text += QString::number(i + 1) + "@" +
                TrimBlanks(statements[i]).replace("\r\n", "^").replace('\n', '^').replace('\r', '^') + "\r\n";
    return text.toUtf8();
}

QStringList DecodeHistory(const QByteArray& bytes) {
    TStringList lines;
    lines.SetText(DecodeUtf8OrWindows1252(bytes));
    QStringList statements;
    for (const QString& line : lines.Lines()) {
        const qsizetype at = line.indexOf('@');
        // Only the first "@" splits the line, so "2@a@b" yields "a@b". Each "^" becomes CR LF, so
        // "a^b" gives "a\r\nb".
        statements << QString(at < 0 ? line : line.mid(at + 1)).replace('^', "\r\n");
    }
    return statements;
}

void SaveHistory(const QString& path, const QStringList& statements) {
    // Read back as "Recuperar histórico" reads it: each statement as saved, its line ends as CR LF.
    const auto readBack = [&](const QByteArray& written) {
        const QStringList read = DecodeHistory(written);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            QString saved = TrimBlanks(statements[i]);
            // This is the expected form, with every line end normalised to CR LF as DecodeHistory
            // returns them. A statement already holding "^" would come back with a line break
            // there and fail the comparison.
            saved.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
            if (read.value(i) != saved || read.size() != statements.size())
                throw EDatabaseError(
                    QString::fromUtf8("A instrução %1 do histórico não voltaria de \"%2\" como está (o arquivo lê "
                                      "\"^\" como quebra de linha): o histórico não foi gravado e o arquivo ficou "
                                      "como estava.")
                        .arg(i + 1)
                        .arg(path));
        }
    };
    WriteWhole(path, EncodeHistory(statements), false, readBack);
}

QStringList LoadHistory(const QString& path) {
    return DecodeHistory(ReadWhole(path));
}

QString ReadScript(const QString& path) {
    return DecodeUtf8OrWindows1252(ReadWhole(path));
}

void WriteScript(const QString& path, const QString& text) {
    WriteWhole(path, text.toUtf8(), true);
}

}  // namespace ConsoleFiles
