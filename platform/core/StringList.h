// platform/core/StringList.h — the class library's string list: lines, name=value access and change hooks.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TStringList {
public:
    TStringList() = default;
    TStringList(const QStringList& lines) : FLines(lines) {}  // NOLINT: a list reads like its lines
    TStringList(const TStringList& other) : FLines(other.FLines) {}
    TStringList& operator=(const TStringList& other) {
        Assign(other.FLines);
        return *this;
    }

    // Fired before and after every change; OnChanging may throw to refuse the change.
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

    int Count() const { return static_cast<int>(FLines.size()); }
    const QString& operator[](int i) const { return FLines.at(i); }
    QString Strings(int i) const { return FLines.value(i); }
    const QStringList& Lines() const { return FLines; }

    void SetStrings(int i, const QString& s);
    int Add(const QString& s);
    void Insert(int i, const QString& s);
    void Delete(int i);
    void Clear();
    void Assign(const QStringList& lines);
    void AddStrings(const QStringList& lines);

    // Every line followed by CR LF; setting splits on CR LF, LF or CR.
    QString Text() const;
    void SetText(const QString& text);

    // Case-insensitive, as the class library compares.
    int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    QString Names(int i) const;           // the text before the first "=", or "" without one
    QString ValueFromIndex(int i) const;  // the text after the first "="
    QString Values(const QString& name) const;
    void SetValues(const QString& name, const QString& value);  // an empty value deletes the line

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

private:
    void Changing();
    void Changed();

    QStringList FLines;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};
