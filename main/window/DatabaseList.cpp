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
    struct TEntry {
        QString alias, server;
    };
    // Each item read once, in the databases' order, and matched with every server.
    QList<TEntry> entries;
    entries.reserve(databases.size());
    for (const QString& item : Sorted(databases)) {
        // What stands before a "=" is the item; the rest is no part of it.
        const QString entry = ExtractField(item, 1, "=").trimmed();
        entries.append({ExtractField(entry, 1, "^"), ExtractField(entry, 2, "^")});
    }
    QStringList items;
    for (const QString& server : Sorted(servers)) {
        bool headed = false;
        for (const TEntry& entry : entries) {
            if (entry.server.compare(server, Qt::CaseInsensitive) != 0) continue;
            if (!headed) {
                items << (entry.server.contains('/') ? entry.server : "//" + entry.server);
                headed = true;
            }
            items << entry.alias;
        }
    }
    return items;
}

}  // namespace DatabaseList
