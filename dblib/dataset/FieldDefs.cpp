/*
 * Column definitions kept in insertion order and owned by the list; lookups compare with SameName,
 * and Find turns an absent name into the framework error.
 */
#include "FieldDefs.h"

#include "PxoUtils.h"

TFieldDef* TFieldDefs::AddFieldDef() {
    FItems.push_back(std::make_unique<TFieldDef>());
    return FItems.back().get();
}

int TFieldDefs::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameName(FItems[i]->Name, name)) return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) const {
    const int i = IndexOf(name);
    if (i < 0) DatabaseError(QString("Field '%1' not found").arg(name));
    return Items(i);
}
