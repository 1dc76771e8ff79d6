#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

#include "FormatSettings.h"
#include "TextCodec.h"

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void RaiseReadError(const QFile& file) {
    throw EIniFileException(
        QString::fromUtf8("Não foi possível ler o arquivo %1: %2").arg(file.fileName(), file.errorString()));
}

}  // namespace

bool TIniFile::IsBlank(const Line& line) {
    return line.key.isEmpty() && line.text.trimmed().isEmpty();
}

QList<TIniFile::Section> TIniFile::Load() const {
    QList<Section> sections{Section{{}, true, {}}};
    QFile file(FFileName);
    if (!file.exists()) return sections;
    // A file that is there but cannot be read must not pass for an empty one: the next write
    // would replace it with that one key.
    if (!file.open(QIODevice::ReadOnly)) RaiseReadError(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) RaiseReadError(file);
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
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw EIniFileException(QString::fromUtf8("Não foi possível gravar o arquivo %1").arg(FFileName));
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
    QList<Section> sections = Load();
    Section* s = Find(sections, section);
    if (!s) {
        // A blank line before a new section, unless the file is empty or already ends with one.
        QList<Line>& last = sections.last().lines;
        const bool empty = sections.size() == 1 && last.isEmpty();
        if (!empty && (last.isEmpty() || !IsBlank(last.last()))) last.append(Line{});
        sections.append(Section{section.trimmed(), false, {}});
        s = &sections.last();
    }
    const qsizetype i = IndexOfKey(*s, key);
    if (i >= 0) {
        if (s->lines.at(i).value == value) return;
        s->lines[i].value = value;
        s->lines[i].text.clear();  // written anew
    } else {
        // After the section's last key line, so blank lines and comments that close it stay last.
        qsizetype at = s->lines.size();
        while (at > 0 && IsBlank(s->lines.at(at - 1))) --at;
        s->lines.insert(at, Line{{}, key.trimmed(), value});
    }
    Save(sections);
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
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (!sections.at(i).header && SameName(sections.at(i).name, section.trimmed())) {
            sections.removeAt(i);
            Save(sections);
            return;
        }
    }
}
