// editors/template/ExtractedDDL.h — the data module's extractor asked for one object's DDL lines, as
// the editors' DDL pages and the table editor's recreate steps show and run them.
#pragma once
#include <QString>
#include <QStringList>

#include "PxoExtractTypes.h"

class TfdmPxo;

// The lines the data module's extractor gives for one object with its extras.
QStringList ExtractedLines(TfdmPxo& dm, TExtractObjectTypes kind, const QString& name, TExtractTypes extras);
// A trigger's lines, then those of the check constraint that a trigger of that name implements.
QStringList TriggerLines(TfdmPxo& dm, const QString& name);
