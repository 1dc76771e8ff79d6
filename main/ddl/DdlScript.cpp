#include "DdlScript.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

#include "FormatSettings.h"
#include "PxoExtractTypes.h"

namespace {
constexpr int kReportLineLength = 500;  // the detail band's field
}

TDdlScript::TDdlScript(const QString& databaseFile, const QDateTime& when) : FDatabaseFile(databaseFile), FWhen(when) {}

void TDdlScript::BeginKind(const QString& kindText) {
    FPendingKind = kindText;
}

void TDdlScript::AddObject(const QString& ddl) {
    WritePending();
    QString statement = ddl.trimmed();
    // The short index and check texts carry no terminator; the script must still run as written,
    // also when the text ends in a line comment.
    if (!statement.isEmpty() && !statement.endsWith(';') && !statement.endsWith('^'))
        statement = CloseLineComment(statement) + ';';
    // The extractor writes CR LF and the short texts a lone CR: the script has one line end.
    statement.replace("\r\n", "\n").replace('\r', '\n');
    FText += statement + "\n\n";
}

void TDdlScript::WritePending() {
    if (FBannerPending) {
        FText += "/" + QString(80, '*') + "\n";
        FText += QString::fromUtf8(" * Metadados extraídos por Quarvel\n");
        FText += " * Banco: " + FDatabaseFile + "\n";
        FText += " * Data:  " + DateToStr(FWhen.date()) + " " + TimeToStr(FWhen.time()) + "\n";
        FText += " " + QString(80, '*') + "/\n\n";
        FBannerPending = false;
    }
    if (!FPendingKind.isEmpty()) {
        FText += "/*" + QString(79, '-') + "\n";
        FText += "   " + FPendingKind + "\n";
        FText += " " + QString(79, '-') + "*/\n\n";
        FPendingKind.clear();
    }
}

QString TDdlScript::Text() const {
    return FText.trimmed();
}

QStringList CreationOrder(const QStringList& names, const QList<std::pair<QString, QString>>& uses) {
    QHash<QString, int> position;
    for (int i = 0; i < names.size(); ++i) position.insert(names[i], i);
    QHash<QString, QList<int>> used;  // by the positions of what each uses, in the given order
    for (const auto& [user, usedName] : uses)
        if (position.contains(usedName)) used[user] += position.value(usedName);
    for (QList<int>& list : used) std::sort(list.begin(), list.end());
    QStringList ordered;
    QSet<QString> seen;
    // Depth first: what a name uses is placed before it; a name met again while its own uses are
    // being placed (a cycle) is left where the walk puts it.
    std::function<void(const QString&)> place = [&](const QString& name) {
        if (seen.contains(name)) return;
        seen.insert(name);
        for (const int usedAt : used.value(name)) place(names[usedAt]);
        ordered += name;
    };
    for (const QString& name : names) place(name);
    return ordered;
}

QList<TReportLine> ReportLines(const QStringList& scriptLines) {
    QList<TReportLine> lines;
    for (int i = 0; i < scriptLines.size(); ++i)
        if (!scriptLines[i].isEmpty()) lines.append({i, scriptLines[i].left(kReportLineLength)});
    return lines;
}
