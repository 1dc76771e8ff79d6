/*
 * Finds, reads and rewrites parameter lines in a TStringList by lower-case name.
 */
#include "PxoParamLines.h"

bool ParseParamLine(const QString& line, const QString& prefix, TParamLine& parsed) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return false;
    parsed.rawName = line.left(eq);
    if (parsed.rawName.trimmed().isEmpty()) return false;
    parsed.name = parsed.rawName.toLower();
    // The prefix is compared with the lowered name, so it must be given in lower case:
    // "ISC_DPB_user_name" with "isc_dpb_" gives "user_name".
    if (parsed.name.startsWith(prefix)) parsed.name.remove(0, prefix.size());
    parsed.value = line.mid(eq + 1);
    return true;
}

int IndexOfParamLine(const TStringList& lines, const QString& name) {
    if (name.isEmpty()) return -1;
    for (int i = 0; i < lines.Count(); ++i) {
        const qsizetype pos = lines[i].toLower().indexOf(name);
        // 8 is the length of "isc_dpb_" or "isc_spb_"; the match is a substring, so "user" also
        // finds "isc_dpb_user_name=x".
        if (pos == 0 || pos == 8) return i;
    }
    return -1;
}

QString ParamLineValue(const TStringList& lines, const QString& name) {
    const int line = IndexOfParamLine(lines, name);
    if (line < 0) return QString();
    const qsizetype eq = lines[line].indexOf('=');
    return eq < 0 ? QString() : lines[line].mid(eq + 1);
}

void WriteParamLine(TStringList& lines, const QString& name, const QString& value) {
    const int line = IndexOfParamLine(lines, name);
    // The whole line is rewritten with name as given, dropping any prefix the old line carried.
    if (line >= 0)
        lines.SetStrings(line, name + "=" + value);
    else
        lines.Add(name + "=" + value);
}

void SetParamLine(TStringList& lines, const QString& name, const QString& value) {
    if (!value.isEmpty()) return WriteParamLine(lines, name, value);
    if (const int line = IndexOfParamLine(lines, name); line >= 0) lines.Delete(line);
}
