// components/bsFileVersion.h — the version information of a file: the program's own, fixed by the
// build, or a Firebird tool's, read from its "-z" version line ("LI-V3.0.11.33637"). Any other
// file has none: its texts are empty and GetFileVersionEx is false.
#pragma once
#include <QObject>
#include <QString>

class TbsFileVersion : public QObject {
public:
    explicit TbsFileVersion(QObject* owner = nullptr);  // reads the program's own values at once

    // A blank AFile in the methods below stands for FileName.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value);  // blank: the executable's path; nothing is read

    const QString& Version() const { return FVersion; }  // "Major.Minor.Release"
    quint16 Major() const { return FMajor; }
    quint16 Minor() const { return FMinor; }
    quint16 Release() const { return FRelease; }
    quint16 Build() const { return FBuild; }

    const QString& CompanyName() const { return FCompanyName; }
    const QString& FileDescription() const { return FFileDescription; }
    const QString& FileVersion() const { return FFileVersion; }
    const QString& InternalName() const { return FInternalName; }
    const QString& LegalCopyright() const { return FLegalCopyright; }
    const QString& LegalTrademarks() const { return FLegalTrademarks; }
    const QString& OriginalFilename() const { return FOriginalFilename; }
    const QString& ProductName() const { return FProductName; }
    const QString& ProductVersion() const { return FProductVersion; }
    const QString& Comments() const { return FComments; }

    // Reads the ten values above.
    void GetFileResources(const QString& AFile = {});
    // Each reads one value and keeps it in its property.
    QString GetCompanyName(const QString& AFile = {});
    QString GetFileDescription(const QString& AFile = {});
    QString GetFileVersion(const QString& AFile = {});
    QString GetInternalName(const QString& AFile = {});
    QString GetLegalCopyright(const QString& AFile = {});
    QString GetLegalTrademarks(const QString& AFile = {});
    QString GetOriginalFilename(const QString& AFile = {});
    QString GetProductName(const QString& AFile = {});
    QString GetProductVersion(const QString& AFile = {});
    QString GetComments(const QString& AFile = {});
    // Any value by key ("HelpTitle", "ReleaseDate" …); "" when the file has no such value.
    QString GetValue(const QString& AFile, const QString& AKey);
    // Fills Major, Minor, Release, Build and Version; false, with all of them cleared, when the file
    // has no version information (a missing file included).
    bool GetFileVersionEx(const QString& AFile = {});

private:
    struct TVersionData {
        bool program = false;  // the running executable: values from the build
        bool found = false;    // a version line was read from a Firebird tool
        QString toolVersion;   // "3.0.11.33637"
        quint16 numbers[4] = {0, 0, 0, 0};
    };

    QString ResolveFileName(const QString& AFile);
    const TVersionData& ReadVersionData(const QString& file);
    QString Fetch(const QString& AFile, const char* key, QString& property);

    QString FComments, FLegalCopyright, FInternalName, FFileDescription, FCompanyName, FOriginalFilename, FVersion,
        FFileVersion, FProductVersion, FLegalTrademarks, FProductName;
    quint16 FBuild = 0, FMinor = 0, FRelease = 0, FMajor = 0;
    QString FFileName;

    // The last file read, so the ten getters run a tool once.
    QString FCachedPath;
    QString FCachedStamp;
    TVersionData FCached;
};
