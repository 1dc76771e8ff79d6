/*
 * Accumulates the extracted DDL script in FText, writing the banner and the kind comments lazily
 * so that they appear only once an object follows them. BeginKind records a pending kind comment,
 * and AddNote queues a note for the banner. AddObject first flushes whatever is pending through
 * WritePending, then writes the terminator line FTerminator gives for the object, then the
 * statement itself. Text appends the terminator's closing and trims the result. ReportLines stands
 * apart: it turns the script's lines into numbered report records.
 */
#include "DdlScript.h"

#include "FormatSettings.h"
#include "PxoExtractTypes.h"

namespace {
constexpr int kReportLineLength = 500;  // the detail band's field
}

TDdlScript::TDdlScript(const QString& databaseFile, const QDateTime& when) : FDatabaseFile(databaseFile), FWhen(when) {}

void TDdlScript::BeginKind(const QString& kindText) {
    // The comparison is against the kind last written, not the pending one. For example, after
    // "Tabelas" has been written, BeginKind("Visões") followed by BeginKind("Tabelas") leaves
    // nothing pending, so no new heading appears.
    FPendingKind = kindText == FWrittenKind ? QString() : kindText;
}

void TDdlScript::AddNote(const QString& text) {
    FNotes += text;
}

void TDdlScript::AddObject(const QString& ddl, bool psql) {
    WritePending();
    // Whatever Before returns for this object, when it is not empty, comes first, followed by a
    // blank line.
    if (const QString line = FTerminator.Before(psql); !line.isEmpty()) FText += line + "\n\n";
    QString statement = ddl.trimmed();
    // A text without its terminator still runs as written, also when it ends in a line comment.
    if (!psql && !statement.isEmpty() && !statement.endsWith(';') && !statement.endsWith('^'))
        statement = CloseLineComment(statement) + ';';
    // The extractor writes CR LF and the short texts a lone CR: the script has one line end.
    statement.replace("\r\n", "\n").replace('\r', '\n');
    FText += statement + "\n\n";
}

void TDdlScript::WritePending() {
    // The banner is written only once, before the first object, with every note queued so far. A
    // note added after the first object is never written, because FNotes is read only here.
    if (FBannerPending) {
        FText += "/" + QString(80, '*') + "\n";
        FText += QString::fromUtf8(" * Metadados extraídos por Quarvel\n");
        FText += " * Banco: " + FDatabaseFile + "\n";
        FText += " * Data:  " + DateToStr(FWhen.date()) + " " + TimeToStr(FWhen.time()) + "\n";
        FText += " " + QString(80, '*') + "/\n\n";
        for (const QString& note : FNotes) FText += "/* " + note + " */\n\n";
        FBannerPending = false;
    }
    if (!FPendingKind.isEmpty()) {
        FText += "/*" + QString(79, '-') + "\n";
        FText += "   " + FPendingKind + "\n";
        FText += " " + QString(79, '-') + "*/\n\n";
        FWrittenKind = FPendingKind;
        FPendingKind.clear();
    }
}

QString TDdlScript::Text() const {
    // End is called on a copy of the terminator, so Text leaves the builder's own terminator state
    // unchanged and can be called more than once.
    TScriptTerminator terminator = FTerminator;
    return (FText + terminator.End()).trimmed();
}

QList<TReportLine> ReportLines(const QStringList& scriptLines) {
    QList<TReportLine> lines;
    // Empty lines are dropped, but each kept line keeps its script index. For example, ["a", "",
    // "b"] gives {0, "a"} and {2, "b"}.
    for (int i = 0; i < scriptLines.size(); ++i)
        if (!scriptLines[i].isEmpty()) lines.append({i, scriptLines[i].left(kReportLineLength)});
    return lines;
}
