/*
 * Answers with the version strings and numbers compiled in from version_info.h. Value scans a
 * fixed key table for its answer; the other functions return a macro directly.
 */
#include "VersionInfo.h"

#include <utility>

#include "version_info.h"

namespace VersionInfo {

QString Value(const QString& key) {
    // The table is built once, on the first call.
    static const std::pair<const char*, const char*> kValues[] = {
        {"CompanyName", QUARVEL_COMPANY_NAME},
        {"FileDescription", QUARVEL_FILE_DESCRIPTION},
        {"FileVersion", QUARVEL_FILE_VERSION},
        {"InternalName", QUARVEL_INTERNAL_NAME},
        {"LegalCopyright", QUARVEL_LEGAL_COPYRIGHT},
        {"LegalTrademarks", QUARVEL_LEGAL_TRADEMARKS},
        {"OriginalFilename", QUARVEL_ORIGINAL_FILENAME},
        {"ProductName", QUARVEL_PRODUCT_NAME},
        {"ProductVersion", QUARVEL_PRODUCT_VERSION},
        {"Comments", QUARVEL_COMMENTS},
        {"HelpTitle", QUARVEL_HELP_TITLE},
        {"ReleaseDate", QUARVEL_RELEASE_DATE},
    };
    // Linear scan, first match wins, letter case ignored, so "fileversion" finds the FileVersion
    // entry. An unknown key gives an empty QString.
    for (const auto& [name, value] : kValues)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(value);
    return {};
}

QString ProductName() {
    return QString::fromUtf8(QUARVEL_PRODUCT_NAME);
}

// The four parts are fixed at compile time.
quint16 Major() {
    return QUARVEL_VERSION_MAJOR;
}
quint16 Minor() {
    return QUARVEL_VERSION_MINOR;
}
quint16 Release() {
    return QUARVEL_VERSION_RELEASE;
}
quint16 Build() {
    return QUARVEL_VERSION_BUILD;
}

}  // namespace VersionInfo
