// platform/core/IniFile.h — ini files with the Windows profile semantics, for the files the Windows
// program wrote and still reads ("Quarvel.cfg", "Quarvel.ini", placement and layout files).
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>

// The file is there but could not be read, or could not be written; nothing of it was changed.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Whether a key or value can be written so that it reads back: no line break, no control character
// but the tab.
bool IniTextReadsBack(const QString& text);
// Whether a section's name reads back as written: text that reads back, neither empty nor with a
// "]" (which would end it) nor blanks around it (which reading drops).
bool IniSectionNameReadsBack(const QString& name);

// Every call sees the file as it is, and every change writes it at once, as the Windows profile
// functions do: two objects on one file never see stale values or undo each other's changes. A file
// is parsed once and its contents kept for as long as its inode, size and times stay the same.
// Sections and keys compare without letter case; keys and values are trimmed; keys may hold
// blanks and "#" (nothing but the first "=" is special on a key line). Order, comments and
// unknown lines are kept. Written as UTF-8 with CR LF, whole, to a temporary file renamed over
// the old one; read as UTF-8, or as Windows-1252 when the bytes are not UTF-8. A missing file
// reads as empty and is created by the first write (its folder is not); a file that is there but
// cannot be read raises EIniFileException on every call, reads and writes alike, and is never
// replaced.
class TIniFile {
public:
    explicit TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal or hexadecimal ("0x1F", "$1F"); anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Any integer other than 0 is true; a value that is no integer gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;        // the key names, in file order
    QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines, in file order

    // The writers also raise EIniFileException when the file cannot be written (a read-only file is
    // left as it is), and, writing nothing, for a key or value that would not read back
    // (IniTextReadsBack), or a file that, read back before it takes the old one's place, would not
    // give every key its value (values compared trimmed, as they read).
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section in one write of the file, as if written one by one.
    void WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" or "0"
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    // Every section of erased gone and each of sections written anew with only its keys, in one
    // write of the file: a failure leaves the whole file as it was.
    using TIniSectionValues = std::pair<QString, QList<std::pair<QString, QString>>>;
    void ReplaceSections(const QStringList& erased, const QList<TIniSectionValues>& sections);

private:
    struct Line {
        QString text;  // the line as read; empty for a key line written anew
        QString key;   // empty for comments, blank and unknown lines
        QString value;
    };
    struct Section {
        QString name;
        bool header = false;  // the lines before the first section
        QList<Line> lines;
    };

    static bool IsBlank(const Line& line);
    struct Cache;
    QList<Section> Load() const;   // as the file is now, parsed once for as long as it stays so
    QList<Section> Parse() const;  // read and parsed anew
    static QList<Section> Parse(const QByteArray& bytes);
    void Save(const QList<Section>& sections) const;
    // EIniFileException, naming the key, for a key or value that would not read back.
    void RefuseUnreadable(const QList<std::pair<QString, QString>>& values) const;
    // The values into the section (added at the end when missing): whether anything changed.
    static bool Put(QList<Section>& sections, const QString& section, const QList<std::pair<QString, QString>>& values);
    // The first section of the name removed: whether there was one.
    static bool Erase(QList<Section>& sections, const QString& section);
    static Section* Find(QList<Section>& sections, const QString& name);
    static const Section* Find(const QList<Section>& sections, const QString& name);
    static qsizetype IndexOfKey(const Section& section, const QString& key);

    QString FFileName;
};
