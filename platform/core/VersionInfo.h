// platform/core/VersionInfo.h — the program's own version information, fixed by the build (what a
// version resource held on Windows).
#pragma once
#include <QString>
#include <QtGlobal>

namespace VersionInfo {

// The value of a key, compared without letter case: "CompanyName", "FileDescription",
// "FileVersion", "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
// "ProductName", "ProductVersion", "Comments", "HelpTitle" and "ReleaseDate"; "" for any other.
QString Value(const QString& key);
QString ProductName();  // "Quarvel"

// The four numbers of the file version.
quint16 Major();
quint16 Minor();
quint16 Release();
quint16 Build();

}  // namespace VersionInfo
