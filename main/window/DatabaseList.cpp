#include "DatabaseList.h"

#include <algorithm>

#include "ztFuncs.h"

namespace DatabaseList {

namespace {

QStringList Sorted(QStringList items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

}  // namespace

bool IsHeading(const QString& item) {
    return item.startsWith("//");
}

QStringList Items(const QStringList& servers, const QStringList& databases) {
    const QStringList sortedDatabases = Sorted(databases);
    QStringList items;
    for (const QString& server : Sorted(servers)) {
        bool headed = false;
        for (const QString& item : sortedDatabases) {
            // What stands before a "=" is the item; the rest is no part of it.
            const QString entry = ExtractField(item, 1, "=").trimmed();
            const QString alias = ExtractField(entry, 1, "^");
            const QString itsServer = ExtractField(entry, 2, "^");
            if (itsServer.compare(server, Qt::CaseInsensitive) != 0) continue;
            if (!headed) {
                items << (itsServer.contains('/') ? itsServer : "//" + itsServer);
                headed = true;
            }
            items << alias;
        }
    }
    return items;
}

}  // namespace DatabaseList
