// dblib/client/PxoParamLines.h — the "name=value" lines that describe the parameter block of a
// connection or a service: each line parsed, and the line of one parameter read and written.
#pragma once
#include <QString>

#include "StringList.h"

struct TParamLine {
    QString rawName;  // as written
    QString name;     // as looked up: lower case, without the prefix
    QString value;    // the text after the first "=", untrimmed
};
// False for a line without "=" or with a blank name: a block skips those. Prefix is the block's
// own ("isc_dpb_", "isc_spb_"), which a name may carry in any letter case.
bool ParseParamLine(const QString& line, const QString& prefix, TParamLine& parsed);

// The first line whose lower-case text holds name (lower case) at its start or after an
// 8-character prefix; -1 when none does or name is empty.
int IndexOfParamLine(const TStringList& lines, const QString& name);
// The text after the first "=" of that line; empty when there is none.
QString ParamLineValue(const TStringList& lines, const QString& name);
// "name=value" over that line, or added last.
void WriteParamLine(TStringList& lines, const QString& name, const QString& value);
// As WriteParamLine, but an empty value deletes the line.
void SetParamLine(TStringList& lines, const QString& name, const QString& value);
