// foundation/datamodule/udmPxoDDL.cpp — the data module's DDL texts of one object, all the extractor's:
// the whole object's, and the statement alone of an index, a check constraint or a foreign key.
#include "DataModuleTexts.h"
#include "PxoExtractQuery.h"
#include "udmPxo.h"

// Runs the extractor for one object, passing an empty third argument, and returns the text of the
// extractor's items trimmed of blanks; each Get...DDL method below that returns a whole object's
// DDL goes through here.
QString TfdmPxo::ExtractedDDL(TExtractObjectTypes kind, const QString& name) {
    PxoExtract.ExtractObject(kind, name, {});
    return TrimBlanks(PxoExtract.Items().Text());
}

QString TfdmPxo::GetDomainDDL(const QString& ADomain) {
    return ExtractedDDL(eoDomain, ADomain);
}

QString TfdmPxo::GetTableDDL(const QString& ATable) {
    return ExtractedDDL(eoTable, ATable);
}

QString TfdmPxo::GetViewDDL(const QString& AView) {
    return ExtractedDDL(eoView, AView);
}

QString TfdmPxo::GetProcedureDDL(const QString& AProcedure) {
    return ExtractedDDL(eoProcedure, AProcedure);
}

QString TfdmPxo::GetFunctionDDL(const QString& AFunction) {
    return ExtractedDDL(eoFunction, AFunction);
}

QString TfdmPxo::GetSequenceDDL(const QString& ASequence) {
    // Sequences are asked of the extractor under its generator kind.
    return ExtractedDDL(eoGenerator, ASequence);
}

QString TfdmPxo::GetExceptionDDL(const QString& AException) {
    return ExtractedDDL(eoException, AException);
}

QString TfdmPxo::GetRoleDDL(const QString& ARole) {
    return ExtractedDDL(eoRole, ARole);
}

QString TfdmPxo::GetTriggerDDL(const QString& ATrigger) {
    return ExtractedDDL(eoTrigger, ATrigger);
}

QString TfdmPxo::GetForeignKeyDDL(const QString& AConstraint) {
    // The whole foreign key text passes through DataModuleTexts::BreakBeforeReferences, as the
    // simple text further down does, so both foreign key forms get the same layout.
    return DataModuleTexts::BreakBeforeReferences(ExtractedDDL(eoForeign, AConstraint));
}

// Unlike ExtractedDDL, this takes only the object's definition lines, joined with CR LF before
// trimming; the index, check constraint and foreign key methods below use it.
QString TfdmPxo::DefinitionDDL(TExtractObjectTypes kind, const QString& name) {
    return TrimBlanks(PxoExtract.DefinitionLines(kind, name).join(QStringLiteral("\r\n")));
}

QString TfdmPxo::GetIndiceSimpleDDL(const QString& AIndice) {
    return DefinitionDDL(eoIndexes, AIndice);
}

QString TfdmPxo::GetCheckConstraintSimpleDDL(const QString& AConstraint) {
    return DefinitionDDL(eoChecks, AConstraint);
}

QString TfdmPxo::GetForeignKeySimpleDDL(const QString& AConstraint) {
    return DataModuleTexts::BreakBeforeReferences(DefinitionDDL(eoForeign, AConstraint));
}
