// editors/objects/ObjectStatements.h — the create texts of the sequence, exception and role editors.
#pragma once
#include <QString>

// Object names are written by the one identifier rule (QuoteIdentifierIfNeeded): a regular
// upper-case name as it is, any other between double quotes. A name is trimmed first, as the catalog
// stores it; the caller passes the name typed, never SQL text.
namespace ObjectStatements {

QString CreateSequence(int dialect, const QString& name);  // "create generator G1;"
// The message is trimmed and upper-cased, as the editor's upper-case box stores it, and written as a
// literal with its quotes doubled; an empty message is ''.
QString CreateException(int dialect, const QString& name, const QString& message);
QString CreateRole(int dialect, const QString& name);  // "create role R;"

}  // namespace ObjectStatements
