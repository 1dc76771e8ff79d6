// editors/objects/ObjectStatements.h — the create texts of the sequence, exception and role editors, and
// their detail rows read typed.
#pragma once
#include <QString>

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
// upper-case name as it is, any other between double quotes. The caller passes the exact name, as
// a name box makes it (ReadTypedName), never SQL text.
namespace ObjectStatements {

QString CreateSequence(int dialect, const QString& name);  // "create generator G1;"
// The message is trimmed and upper-cased, as the editor's upper-case box stores it, and written as a
// literal with its quotes doubled; an empty message is ''.
QString CreateException(int dialect, const QString& name, const QString& message);
QString CreateRole(int dialect, const QString& name);  // "create role R;"

// The current row of a dataset that ran the kind's detail read (ObjectCatalogStatements).
TExceptionDetail ReadException(TDataSet& row);
TRoleDetail ReadRole(TDataSet& row);

}  // namespace ObjectStatements
