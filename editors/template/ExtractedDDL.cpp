/*
 * Runs the data module's single extractor for one object and returns its lines; TriggerLines joins
 * two such runs, the trigger's first and then the check constraint's.
 */
#include "ExtractedDDL.h"

#include "udmPxo.h"

QStringList ExtractedLines(TfdmPxo& dm, TExtractObjectTypes kind, const QString& name, TExtractTypes extras) {
    TPxoExtract& extract = dm.PxoExtract;
    extract.ExtractObject(kind, name, extras);
    return extract.Items().Lines();
}

QStringList TriggerLines(TfdmPxo& dm, const QString& name) {
    return ExtractedLines(dm, eoTrigger, name, {etTrigger}) + ExtractedLines(dm, eoChecks, name, {etCheck});
}
