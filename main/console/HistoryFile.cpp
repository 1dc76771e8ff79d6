/*
 * Turns the console's statement list into numbered UTF-8 lines and back again. Save and Load read
 * or write the history file whole, through the file helpers, with a writer or reader passed in.
 * Save encodes every statement before the file is opened.
 */
#include "HistoryFile.h"

#include <QIODevice>

#include "FormatSettings.h"
#include "Pxo.h"
#include "PxoBlob.h"
#include "StringList.h"
#include "TextCodec.h"

namespace HistoryFile {

QString PathFor(const QString& folder, const QString& alias) {
    // Only a slash is refused. The folder is joined as given, so it must already end with one.
    if (alias.contains('/'))
        throw EHistoryFileError(
            QString::fromUtf8("O alias \"%1\" não pode compor o nome do arquivo de histórico.").arg(alias));
    return folder + "SQLInterativa_" + alias + ".sql";
}

QByteArray Encode(const QStringList& statements) {
    QString text;
    for (qsizetype i = 0; i < statements.size(); ++i)
        text += QString::number(i + 1) + "@" + TrimBlanks(statements[i]).replace("\r\n", "^") + "\r\n";
    return text.toUtf8();
}

QStringList Decode(const QByteArray& bytes) {
    TStringList lines;
    lines.SetText(DecodeUtf8OrWindows1252(bytes));
    QStringList statements;
    for (const QString& line : lines.Lines()) {
        const qsizetype at = line.indexOf('@');
        // Only the first "@" splits the line, so a line such as 3@a@b gives back a@b.
        statements << QString(at < 0 ? line : line.mid(at + 1)).replace('^', "\r\n");
    }
    return statements;
}

void Save(const QString& path, const QStringList& statements) {
    const QByteArray bytes = Encode(statements);
    SaveToFileWith(path, [&](QIODevice& file) {
        // A write that stores fewer bytes than were encoded throws, and the helper meets that as
        // the save's failure.
        if (file.write(bytes) != bytes.size()) throw EDatabaseError(QStringLiteral("Stream write error"));
    });
}

QStringList Load(const QString& path) {
    QStringList statements;
    LoadFromFileWith(path, [&](QIODevice& file) { statements = Decode(file.readAll()); });
    return statements;
}

}  // namespace HistoryFile
