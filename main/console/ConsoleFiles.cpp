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
void WriteWhole(const QString& path, const QByteArray& bytes, bool keepMode) {
    const bool setMode = !keepMode || !QFileInfo::exists(path);
    try {
        WriteFileAtomically(path, bytes, setMode ? kPrivateFileMode : kSharedFileMode);
    } catch (const EFileWriteError& e) {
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
        statements << QString(at < 0 ? line : line.mid(at + 1)).replace('^', "\r\n");
    }
    return statements;
}

void SaveHistory(const QString& path, const QStringList& statements) {
    WriteWhole(path, EncodeHistory(statements), false);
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
