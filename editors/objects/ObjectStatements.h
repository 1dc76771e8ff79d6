// editors/objects/ObjectStatements.h — the create and drop texts of the object editors, and where the
// list goes when an object is asked for by name.
#pragma once
#include <QString>
#include <QStringList>

#include "ObjectKinds.h"

class TDataSet;

// An exception and a role as their detail reads give them (ObjectCatalogStatements), as stored.
struct TExceptionDetail {
    QString name;
    QString message;
};
struct TRoleDetail {
    QString name;
    QString owner;
};

// Object names are written by the one identifier rule (QuoteIdentifierIfNeeded): a regular
// upper-case name as it is, any other between double quotes. A name is trimmed first, as the catalog
// stores it; the caller passes the name typed (create) or the list's own (drop), never SQL text.
namespace ObjectStatements {

QString CreateSequence(int dialect, const QString& name);  // "create generator G1;"
// The message is trimmed and upper-cased, as the editor's upper-case box stores it, and written as a
// literal with its quotes doubled; an empty message is ''.
QString CreateException(int dialect, const QString& name, const QString& message);
QString CreateRole(int dialect, const QString& name);  // "create role R;"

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

// The current row of a dataset that ran the kind's detail read (ObjectCatalogStatements):
// SequenceDetail gives the sequence's name.
QString ReadSequence(TDataSet& row);
TExceptionDetail ReadException(TDataSet& row);
TRoleDetail ReadRole(TDataSet& row);

}  // namespace ObjectStatements
