// foundation/datamodule/DataModuleTexts.cpp
#include "DataModuleTexts.h"

#include "PxoExtractQuery.h"
#include "PxoSQLScanner.h"
#include "PxoUtils.h"
#include "ztFuncs.h"

namespace DataModuleTexts {

namespace {

// A carriage return alone separates the lines of the information text and starts the REFERENCES
// line.
const QString CR = QStringLiteral("\r");
const QString TAB = QStringLiteral("\t");

}  // namespace

// Host "srv", port "3050" and path "/db/a.fdb" give "srv/3050:/db/a.fdb".
QString ConnectionString(const QString& host, const QString& port, const QString& path) {
    if (host.isEmpty()) return path;
    return host + "/" + port + ":" + path;
}

QStringList ConnectionParams(const QString& user, const QString& password, const QString& role,
                             const QString& charSet) {
    return {"user_name=" + user, "password=" + password, "sql_role_name=" + role, "lc_ctype=" + charSet};
}

// A line without "=" can still match by its whole text, but its value is empty. For example, the
// name "USER_NAME" matches the line "user_name= sysdba" and returns the trimmed text after "=".
QString ParamValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf('=');
        const QString lineName = equals < 0 ? line : line.left(equals);
        if (lineName.toUpper() == name.toUpper()) return equals < 0 ? QString() : TrimBlanks(line.mid(equals + 1));
    }
    return {};
}

QStringList ScriptPieces(const QStringList& lines) {
    QString text;
    // These ends let the scan below close a "--" comment where its line ended, because the joined
    // text has no line breaks left.
    QList<qsizetype> lineEnds;  // where each kept line ended in the joined text
    for (const QString& line : lines) {
        if (line.isEmpty() || line.contains("/*")) continue;
        text += line;
        lineEnds << text.size();
    }
    // A ";" inside quotes, a Q-string or a comment is part of it: cutting there would run the rest
    // of a name or value as a statement of its own.
    QStringList pieces;
    qsizetype start = 0;
    TPxoSQLScanner scanner;
    qsizetype nextEnd = 0;
    // The scanner also sees the next character, and i moves on by the count Step returns.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        // The ";" itself belongs to no piece, and the next piece starts just after it.
        if (scanner.InCode() && c == u';') {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
        i += scanner.Step(c, i + 1 < text.size() ? text.at(i + 1) : QChar());
        // The lines are joined with nothing between, but a "--" comment still ends with its line.
        while (nextEnd < lineEnds.size() && lineEnds.at(nextEnd) <= i) {
            // Feeding a newline only when a line ends exactly at i closes the comment there. Lines
            // "-- x;" and "select 1;" join to "-- x;select 1;": at i = 5 the comment ends, so only
            // the last ";" cuts, giving the single piece "-- x;select 1".
            if (lineEnds.at(nextEnd++) == i && scanner.State() == TPxoSQLScanner::ssLineComment)
                scanner.Step(u'\n', QChar());
        }
    }
    // Text with no cutting ";" is one piece, and no lines at all give one empty piece.
    if (pieces.isEmpty()) pieces << text;
    return pieces;
}

QString PendingWorkQuestion(const TOperationNames& names) {
    return QString::fromUtf8("A transação tem alterações não confirmadas, que ") + names.subject +
           QString::fromUtf8(" confirmará ao terminar ou desfará se falhar.\n\n") + names.question;
}

QString HeaderODSVersion(const QStringList& header) {
    for (const QString& line : header)
        if (line.contains("ODS version")) return OnlyDigitsAndPoint(line);
    return {};
}

QStringList MonitorHeaderLines(const TMonitorRow& row) {
    QStringList lines{
        "Database " + row.DatabaseName,
        "Database header page information:",
        TAB + "Page size          " + TAB + TAB + row.PageSize,
        TAB + "ODS version        " + TAB + TAB + row.ODSMajor + "." + row.ODSMinor,
        TAB + "Oldest transaction " + TAB + row.OldestTransaction,
        TAB + "Oldest active      " + TAB + TAB + row.OldestActive,
        TAB + "Oldest snapshot    " + TAB + row.OldestSnapshot,
        TAB + "Next transaction   " + TAB + row.NextTransaction,
        TAB + "Page buffers       " + TAB + TAB + row.PageBuffers,
        TAB + "Database dialect   " + TAB + row.SQLDialect,
        TAB + "Sweep interval     " + TAB + TAB + row.SweepInterval,
        TAB + "Creation date      " + TAB + TAB + row.CreationDate,
        TAB + "Pages              " + TAB + TAB + row.Pages,
        TAB + "Stat ID            " + TAB + TAB + row.StatID,
        "Attributes:",
    };
    // The mode indexes this array, so mode 2 gives "single-user shutdown".
    const char* const shutdown[] = {"online", "multi-user shutdown", "single-user shutdown", "full shutdown"};
    if (row.ShutdownMode >= 0 && row.ShutdownMode <= 3)
        lines << TAB + "Shutdown mode      " + TAB + shutdown[row.ShutdownMode];
    // Only backup states 0, 1 and 2 get a line.
    if (row.BackupState == 0) lines << TAB + "Backup state       " + TAB + TAB + "normal";
    if (row.BackupState == 1) lines << TAB + "Backup state      " + TAB + TAB + "stalled";
    if (row.BackupState == 2) lines << TAB + "Backup state      " + TAB + TAB + "merge";
    // Flags are written as "True" or "False".
    const auto flag = [](bool on) { return QString(on ? "True" : "False"); };
    lines << TAB + "Read only        " + TAB + TAB + flag(row.ReadOnly);
    lines << TAB + "Force write      " + TAB + TAB + flag(row.ForcedWrites);
    lines << TAB + "Reserve space    " + TAB + TAB + flag(row.ReserveSpace);
    return lines;
}

// Every label is checked on every line, so a later line with the same words overwrites an earlier
// value.
TDatabaseInfoValues InfoFromHeader(const QStringList& header) {
    // Each value is the line's text from a fixed character on, as the tool lays the lines out.
    TDatabaseInfoValues v;
    for (const QString& line : header) {
        // The offset is the label's nine letters plus the leading tab, so the value starts right
        // after the label.
        if (line.contains("Page size")) v.PageSize = TrimBlanks(line.mid(10));
        if (line.contains("Next transaction")) v.NextTransaction = TrimBlanks(line.mid(17));
        if (line.contains("Page buffers")) v.PageBuffers = TrimBlanks(line.mid(13));
        if (line.contains("Database dialect")) v.SQLDialect = TrimBlanks(line.mid(17));
        if (line.contains("Creation date")) v.CreationDate = NormalizeDateText(TrimBlanks(line.mid(14)));
        if (line.contains("Sweep interval")) v.SweepInterval = TrimBlanks(line.mid(16));
    }
    return v;
}

// The two carriage returns before the character set leave a blank line between the header values
// and the set and collation.
QString DatabaseInfoText(const TDatabaseInfoValues& v) {
    return "Data da Criação: " + v.CreationDate + CR + "Tamanho da Página: " + v.PageSize + CR +
           "Buffers: " + v.PageBuffers + CR + "Dialeto: " + v.SQLDialect + CR + "Páginas Alocadas: " + v.Pages + CR +
           "Próxima Transação: " + v.NextTransaction + CR + "Intervalo de Limpeza: " + v.SweepInterval + CR + CR +
           "Character Set: " + v.CharSet + CR + "Collation: " + v.Collation;
}

// Only the first occurrence is broken. "FOREIGN KEY (A) REFERENCES T (B)" becomes "FOREIGN KEY
// (A)\r REFERENCES T (B)", and a text without " REFERENCES" comes back unchanged.
QString BreakBeforeReferences(const QString& ddl) {
    QString text = ddl;
    const qsizetype at = text.indexOf(" REFERENCES");
    if (at >= 0) text.insert(at, CR);
    return text;
}

}  // namespace DataModuleTexts
