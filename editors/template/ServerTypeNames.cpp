/*
 * Lists the type names that newer servers add: BOOLEAN above 2999999 (version 3 on) and the five
 * version 4 types above 3999999, so 3000010 gives BOOLEAN alone.
 */
#include "ServerTypeNames.h"

QStringList VersionTypeNames(int serverVersion) {
    QStringList names;
    if (serverVersion > 2999999) names << "BOOLEAN";
    if (serverVersion > 3999999)
        names << "DECFLOAT(16)"
              << "DECFLOAT(34)"
              << "INT128"
              << "TIME WITH TIME ZONE"
              << "TIMESTAMP WITH TIME ZONE";
    return names;
}
