// editors/template/ObjectEditorStatements.h — what the template runs of its own: the drop text of
// every kind it drops, and where the list goes when an object is asked for by name.
#pragma once
#include <QString>
#include <QStringList>

#include "ObjectKinds.h"

// The name is written by the one identifier rule (QuoteIdentifierIfNeeded): a regular upper-case
// name as it is, any other between double quotes; trimmed first, as the catalog stores it. The
// caller passes the list's own name, never SQL text.
namespace ObjectEditorStatements {

// "drop " + the kind's keyword + " " + name + ";". std::invalid_argument for the table kinds, which
// these editors never drop.
QString Drop(TMetadataKind kind, int dialect, const QString& name);

// The row of the list an object asked for by name becomes: the one whose trimmed name is exactly it
// ("g_low" finds "g_low", not G_LOW), else the first equal to it in any letter case, else the first
// whose name begins with it (CLIENTE finds CLIENTE, not CLIENTES, whatever the order); -1 when none
// does or the name is empty.
qsizetype LocateRow(const QStringList& names, const QString& name);
// The same without the prefix: only an object of that name, exact before any letter case.
qsizetype ListedRow(const QStringList& names, const QString& name);
// The first row from `from` on whose trimmed name is exactly the name; -1 when none is. Both rows
// above are that row whenever there is one, wherever the list goes on: a list read in parts needs
// no more parts once it shows.
qsizetype ExactRow(const QStringList& names, const QString& name, qsizetype from = 0);

}  // namespace ObjectEditorStatements
