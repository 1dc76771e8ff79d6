#include "ExtractedDDL.h"

#include "udmPxo.h"

QStringList ExtractedLines(TExtractObjectTypes kind, const QString& name, TExtractTypes extras) {
    TPxoExtract& extract = fdmPxo().PxoExtract;
    extract.ExtractObject(kind, name, extras);
    return extract.Items().Lines();
}

QStringList TriggerLines(const QString& name) {
    return ExtractedLines(eoTrigger, name, {etTrigger}) + ExtractedLines(eoChecks, name, {etCheck});
}
