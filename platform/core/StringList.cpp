/*
 * Keeps the lines in a QStringList and brackets every change between Changing and Changed, so
 * OnChanging runs before the write and OnChange after it. BeginUpdate and EndUpdate nest by a
 * counter. Inside them OnChanging is skipped, and OnChange is held back until the outermost
 * EndUpdate, firing once and only if something changed. Name=value lookups split a line at its
 * first "=" and compare case-insensitively. SetValues builds on IndexOfName and the mutators, so
 * it fires the same hooks.
 */
#include "StringList.h"

// Inside an update no before-hook runs at all, not even once for the batch.
void TStringList::Changing() {
    if (FUpdateCount == 0 && OnChanging) OnChanging();
}

void TStringList::Changed() {
    // Inside an update the change is only recorded; EndUpdate reports it.
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChange) OnChange();
}

void TStringList::EndUpdate() {
    // Only the call that brings the count to zero can fire, and an EndUpdate at zero does nothing.
    // Example: Begin, Begin, Add, End leaves the count at 1 with no event; the second End reaches
    // 0 and fires OnChange once.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        // The flag is cleared before the handler runs, so the next update starts clean even if the
        // handler throws.
        FChangedInUpdate = false;
        if (OnChange) OnChange();
    }
}

void TStringList::SetStrings(int i, const QString& s) {
    // The hook runs before the write, so an OnChanging that throws leaves the list untouched. The
    // index is not checked here and must be in range.
    Changing();
    FLines[i] = s;
    Changed();
}

int TStringList::Add(const QString& s) {
    Changing();
    FLines.append(s);
    Changed();
    // The new line is last, so its index is Count() - 1.
    return Count() - 1;
}

void TStringList::Insert(int i, const QString& s) {
    Changing();
    FLines.insert(i, s);
    Changed();
}

void TStringList::Delete(int i) {
    Changing();
    FLines.removeAt(i);
    Changed();
}

void TStringList::Clear() {
    // An empty list is left alone without any event, while Assign of an empty list still fires
    // both hooks.
    if (FLines.isEmpty()) return;
    Changing();
    FLines.clear();
    Changed();
}

void TStringList::Assign(const QStringList& lines) {
    Changing();
    FLines = lines;
    Changed();
}

void TStringList::AddStrings(const QStringList& lines) {
    Changing();
    FLines.append(lines);
    Changed();
}

QString TStringList::Text() const {
    QString text;
    for (const QString& line : FLines) text += line + "\r\n";
    return text;
}

void TStringList::SetText(const QString& text) {
    QString normal = text;
    // CR LF is replaced first, so it is not counted as two breaks.
    normal.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = normal.split('\n');
    // Drops the empty piece after a final break, so "a\r\nb\r\n" gives ["a","b"] and Text()
    // round-trips. An empty text splits to [""] and ends as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    Assign(lines);
}

int TStringList::IndexOf(const QString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (FLines.at(i).compare(s, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TStringList::Names(int i) const {
    const QString& line = FLines.at(i);
    // The first "=" splits, so "a=b=c" has name "a" and value "b=c".
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : line.left(eq);
}

QString TStringList::ValueFromIndex(int i) const {
    const QString& line = FLines.at(i);
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int TStringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const QString& line = FLines.at(i);
        const qsizetype eq = line.indexOf('=');
        // Only the part before the first "=" is compared; lines without "=" never match.
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TStringList::SetValues(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    // An empty value deletes the line if present. Otherwise the line is written with the caller's
    // spelling of the name, replacing the stored one in place or appending a new line.
    if (value.isEmpty()) {
        if (i >= 0) Delete(i);
    } else if (i < 0) {
        Add(name + "=" + value);
    } else {
        SetStrings(i, name + "=" + value);
    }
}
