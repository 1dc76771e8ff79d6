#include "DdlScript.h"

#include "FormatSettings.h"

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
    // The short index and check texts carry no terminator; the script must still run as written.
    if (!statement.isEmpty() && !statement.endsWith(';') && !statement.endsWith('^')) statement += ';';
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

QList<TReportLine> ReportLines(const QStringList& scriptLines) {
    QList<TReportLine> lines;
    for (int i = 0; i < scriptLines.size(); ++i)
        if (!scriptLines[i].isEmpty()) lines.append({i, scriptLines[i].left(kReportLineLength)});
    return lines;
}
