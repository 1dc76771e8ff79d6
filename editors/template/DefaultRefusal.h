// editors/template/DefaultRefusal.h — whether the server makes a value of the declared type from a
// typed constant default, asked before the statement that declares it runs: the server takes any
// constant after DEFAULT and then refuses every insert that relies on a wrong one.
#pragma once
#include <QString>

#include "ValueEntry.h"

class TfdmPxo;

// "" when the default is no constant (NULL, a context variable, none), when the server makes a value
// of the type (as a DDL writes it) from it, or when no database is open; else DefaultRefused's text.
// A lost connection propagates, to be said as the program says it everywhere.
QString DefaultRefusal(TfdmPxo& dm, const TTypedValue& value, const QString& type);
