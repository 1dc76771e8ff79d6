#include "IniFile.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <ctime>
#include <optional>

#include "CheckedFileWriter.h"
#include "FailureCause.h"
#include "FormatSettings.h"
#include "TextCodec.h"

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void RaiseReadError(const QFile& file) {
    throw EIniFileException(QString::fromUtf8("Não foi possível ler o arquivo %1: %2")
                                .arg(file.fileName(), FailureCauses::SystemTextDescribed(file.errorString())));
}

// What tells one version of a file from another: a rename gives a new inode, a write in place new
// times and mostly a new size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// None when the file is not there or cannot be looked at.
std::optional<FileStamp> StampOf(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

qint64 Nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// File times advance by the kernel's clock tick, not by the nanosecond: a file changed within a
// tick of when it was looked at may keep its times, so such a look proves nothing.
constexpr qint64 kTimeGrain = 50'000'000;

bool Settled(const FileStamp& stamp, qint64 lookedAt) {
    return std::max(Nanoseconds(stamp.modified), Nanoseconds(stamp.changed)) + kTimeGrain < lookedAt;
}

}  // namespace

// Every file read is parsed once and kept while it stays as it was, so reading a file of many
// megabytes one value a call does not parse it once a value.
struct TIniFile::Cache {
    struct Entry {
        FileStamp stamp;
        qint64 lookedAt;  // when the stamp was taken
        QList<Section> sections;
    };
    QMutex mutex;
    QHash<QString, Entry> entries;

    // Keeps what the file held when stamped; a file that was not there is forgotten. The caller
    // holds the mutex.
    void Remember(const QString& fileName, const std::optional<FileStamp>& stamp, qint64 lookedAt,
                  const QList<Section>& sections) {
        if (stamp)
            entries.insert(fileName, {*stamp, lookedAt, sections});
        else
            entries.remove(fileName);
    }

    static Cache& Instance() {
        static Cache cache;
        return cache;
    }
};

bool TIniFile::IsBlank(const Line& line) {
    return line.key.isEmpty() && line.text.trimmed().isEmpty();
}

QList<TIniFile::Section> TIniFile::Load() const {
    Cache& cache = Cache::Instance();
    const qint64 lookedAt = Now();
    const std::optional<FileStamp> stamp = StampOf(FFileName);
    {
        const QMutexLocker lock(&cache.mutex);
        const auto found = cache.entries.constFind(FFileName);
        if (stamp && found != cache.entries.cend() && found->stamp == *stamp && Settled(found->stamp, found->lookedAt))
            return found->sections;
    }
    QList<Section> sections = Parse();
    const QMutexLocker lock(&cache.mutex);
    // The stamp taken before reading: a change made meanwhile is read again next time.
    cache.Remember(FFileName, stamp, lookedAt, sections);
    return sections;
}

QList<TIniFile::Section> TIniFile::Parse() const {
    QFile file(FFileName);
    if (!file.exists()) return {Section{{}, true, {}}};
    // A file that is there but cannot be read must not pass for an empty one: the next write
    // would replace it with that one key.
    if (!file.open(QIODevice::ReadOnly)) RaiseReadError(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) RaiseReadError(file);
    return Parse(bytes);
}

QList<TIniFile::Section> TIniFile::Parse(const QByteArray& bytes) {
    QList<Section> sections{Section{{}, true, {}}};
    QString text = DecodeUtf8OrWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line break
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']')) {
            sections.append(Section{trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed(), false, {}});
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype eq = trimmed.indexOf('=');
        if (eq > 0 && !trimmed.startsWith(';')) {
            line.key = trimmed.left(eq).trimmed();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        sections.last().lines.append(line);
    }
    return sections;
}

void TIniFile::Save(const QList<Section>& sections) const {
    QString text;
    for (const Section& section : sections) {
        if (!section.header) text += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines)
            text += (line.key.isEmpty() || !line.text.isEmpty() ? line.text : line.key + "=" + line.value) + "\r\n";
    }
    // Read back as every reading will parse it: a key or a section name the format reads otherwise (a
    // "=" in a key, a "]" in a section's name, a key taken for a comment) leaves the file as it was.
    QList<Section> read;
    const auto readBack = [&](const QByteArray& written) {
        read = Parse(written);
        for (const Section& section : sections) {
            // Only the first section of a name, and the first key of a name in it, is ever read.
            if (!section.header && Find(sections, section.name) != &section) continue;
            const Section* found = section.header ? &read.first() : Find(read, section.name);
            for (qsizetype at = 0; at < section.lines.size(); ++at) {
                const Line& line = section.lines.at(at);
                if (line.key.isEmpty() || IndexOfKey(section, line.key) != at) continue;
                const qsizetype i = found ? IndexOfKey(*found, line.key) : -1;
                if (i < 0 || found->lines.at(i).value != line.value.trimmed())
                    throw EIniFileException(
                        QString::fromUtf8("O valor de \"%1\" (seção \"%2\") não pode ser gravado em \"%3\": o "
                                          "arquivo o leria de outra forma. O arquivo ficou como estava.")
                            .arg(line.key, section.name, FFileName));
            }
        }
    };
    try {
        WriteFileAtomically(FFileName, text.toUtf8(), kSharedFileMode, readBack);
    } catch (const EFileWriteError& e) {
        throw EIniFileException(e.Message());
    }
    // What was read back is what a read would parse from the file.
    Cache& cache = Cache::Instance();
    const QMutexLocker lock(&cache.mutex);
    const qint64 lookedAt = Now();
    cache.Remember(FFileName, StampOf(FFileName), lookedAt, read);
}

TIniFile::Section* TIniFile::Find(QList<Section>& sections, const QString& name) {
    for (Section& s : sections)
        if (!s.header && SameName(s.name, name.trimmed())) return &s;
    return nullptr;
}

const TIniFile::Section* TIniFile::Find(const QList<Section>& sections, const QString& name) {
    for (const Section& s : sections)
        if (!s.header && SameName(s.name, name.trimmed())) return &s;
    return nullptr;
}

qsizetype TIniFile::IndexOfKey(const Section& section, const QString& key) {
    const QString wanted = key.trimmed();
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (!section.lines.at(i).key.isEmpty() && SameName(section.lines.at(i).key, wanted)) return i;
    return -1;
}

bool IniTextReadsBack(const QString& text) {
    // A line break would end the key's line (the rest reads as a line of its own), and other control
    // characters do not survive a reader or an editor. A tab does.
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f; });
}

bool IniSectionNameReadsBack(const QString& name) {
    return !name.isEmpty() && name == name.trimmed() && !name.contains(']') && IniTextReadsBack(name);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QList<Section> sections = Load();
    const Section* s = Find(sections, section);
    if (!s) return defaultValue;
    const qsizetype i = IndexOfKey(*s, key);
    return i < 0 ? defaultValue : s->lines.at(i).value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const {
    const QList<Section> sections = Load();
    return Find(sections, section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    const QList<Section> sections = Load();
    const Section* s = Find(sections, section);
    return s && IndexOfKey(*s, key) >= 0;
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    for (const Section& s : Load())
        if (!s.header) names.append(s.name);
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    const QList<Section> sections = Load();
    if (const Section* s = Find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty()) keys.append(line.key);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList values;
    const QList<Section> sections = Load();
    if (const Section* s = Find(sections, section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty()) values.append(line.key + "=" + line.value);
    return values;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings(section, {{key, value}});
}

void TIniFile::RefuseUnreadable(const QList<std::pair<QString, QString>>& values) const {
    for (const auto& [key, value] : values)
        if (!IniTextReadsBack(key) || !IniTextReadsBack(value))
            throw EIniFileException(
                QString::fromUtf8("O valor de \"%1\" contém uma quebra de linha ou um caractere de controle e não "
                                  "pode ser gravado em \"%2\".")
                    .arg(key, FFileName));
}

bool TIniFile::Put(QList<Section>& sections, const QString& section, const QList<std::pair<QString, QString>>& values) {
    Section* s = Find(sections, section);
    if (!s) {
        // A blank line before a new section, unless the file is empty or already ends with one.
        QList<Line>& last = sections.last().lines;
        const bool empty = sections.size() == 1 && last.isEmpty();
        if (!empty && (last.isEmpty() || !IsBlank(last.last()))) last.append(Line{});
        sections.append(Section{section.trimmed(), false, {}});
        s = &sections.last();
    }
    bool changed = false;
    for (const auto& [key, value] : values) {
        const qsizetype i = IndexOfKey(*s, key);
        if (i >= 0) {
            if (s->lines.at(i).value == value) continue;
            s->lines[i].value = value;
            s->lines[i].text.clear();  // written anew
        } else {
            // After the section's last key line, so blank lines and comments that close it stay last.
            qsizetype at = s->lines.size();
            while (at > 0 && IsBlank(s->lines.at(at - 1))) --at;
            s->lines.insert(at, Line{{}, key.trimmed(), value});
        }
        changed = true;
    }
    return changed;
}

bool TIniFile::Erase(QList<Section>& sections, const QString& section) {
    const Section* found = Find(std::as_const(sections), section);
    if (!found) return false;
    sections.removeAt(found - sections.constData());
    return true;
}

void TIniFile::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
    RefuseUnreadable(values);
    QList<Section> sections = Load();
    if (Put(sections, section, values)) Save(sections);
}

void TIniFile::ReplaceSections(const QStringList& erased, const QList<TIniSectionValues>& sections) {
    for (const TIniSectionValues& section : sections) RefuseUnreadable(section.second);
    QList<Section> file = Load();
    for (const QString& name : erased) Erase(file, name);
    for (const auto& [name, values] : sections) {
        Erase(file, name);
        Put(file, name, values);
    }
    Save(file);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    QList<Section> sections = Load();
    Section* s = Find(sections, section);
    if (!s) return;
    const qsizetype i = IndexOfKey(*s, key);
    if (i < 0) return;
    s->lines.removeAt(i);
    Save(sections);
}

void TIniFile::EraseSection(const QString& section) {
    QList<Section> sections = Load();
    if (Erase(sections, section)) Save(sections);
}
