// editors/template/ObjectEditorStatements.h — what the template runs of its own: the drop text of
// every kind it drops, and the name a kind's CREATE script creates.
#pragma once
#include <QString>
#include <QStringList>

#include "ObjectKinds.h"

// The name is written by the one identifier rule (QuoteIdentifierIfNeeded): a regular upper-case
// name as it is, any other between double quotes, without the catalog's padding. The caller passes
// the list's own name, never SQL text.
namespace ObjectEditorStatements {

// "drop " + the kind's keyword + " " + name + ";". std::invalid_argument for the table kinds, which
// these editors never drop.
QString Drop(TMetadataKind kind, int dialect, const QString& name);

// The name the first statement of a script creates: after any SET TERM lines, CREATE [OR ALTER],
// RECREATE or ALTER, then PROCEDURE or TRIGGER, then the name, quoted or not (ReadTypedName);
// comments and quoted text are passed over. Empty when the script begins otherwise.
QString CreatedName(int dialect, const QString& script);

}  // namespace ObjectEditorStatements
