/*
 * Edits sequences. The panel adds nothing to the name, so the form lists sequences, shows a
 * sequence's name and creates one from a name alone.
 */
#include "uGeradores.h"

#include "ObjectStatements.h"
#include "bsEdit.h"

namespace {

TEditorKind SequenceKind() {
    return {.kind = TMetadataKind::Geradores,
            .toolNoun = "Gerador",
            .dropQuestion = QString::fromUtf8("Eliminar a sequência "),
            .memoViewer = true};
}

}  // namespace

TfGeradores::TfGeradores(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, SequenceKind(), parent) {
    Build();
}

QString TfGeradores::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::SequenceList(order);
}

QString TfGeradores::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::SequenceDetail(name);
}

void TfGeradores::ShowDetail(TPxoQuery& /*row*/) {
    // A sequence's name, which the template writes, is all its panel shows.
}

QString TfGeradores::CreateStatement() {
    // Only the dialect and the new name go into the statement.
    return ObjectStatements::CreateSequence(Dialect(), NewName());
}
