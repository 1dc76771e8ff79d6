// dblib/dataset/FieldDefs.h — what a dataset's result columns are, before any field exists.
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "DataSetTypes.h"

enum TFieldAttribute { faReadonly = 1, faRequired = 2 };

class TFieldDef {
public:
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    int FieldNo = 0;  // the column's 1-based position in the result
    int Attributes = 0;
    bool InternalCalcField = false;

    bool Required() const { return Attributes & faRequired; }
    void SetRequired(bool value) { Attributes = value ? Attributes | faRequired : Attributes & ~faRequired; }
};

class TFieldDefs {
public:
    TFieldDef* AddFieldDef();
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TFieldDef* Items(int i) const { return FItems.at(i).get(); }
    // Exactly that name, else one differing only in case, as the class library compares names;
    // -1 when absent.
    int IndexOf(const QString& name) const;
    // The definition of that name; the framework's "Field 'X' not found" when absent.
    TFieldDef* Find(const QString& name) const;

private:
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};
