/*
 * Edits exception objects. The base object editor form supplies the shared list, detail and create
 * flow, and this form adds a message box and the statements for this kind. ShowDetail copies a
 * catalog row's message into the box, and CreateStatement builds the create text from the dialect,
 * the new name and the trimmed message.
 */
#include "uExcecoes.h"

#include <QGridLayout>
#include <QLabel>

#include "FormBuilder.h"
#include "FormatSettings.h"
#include "ObjectStatements.h"
#include "bsEdit.h"

namespace {

TEditorKind ExceptionKind() {
    return {.kind = TMetadataKind::Excecoes,
            .toolNoun = QString::fromUtf8("Exceção"),
            .dropQuestion = QString::fromUtf8("Eliminar a exceção "),
            .columnChooser = false,
            .copyButtonName = "BitBtn1"};
}

}  // namespace

TfExcecoes::TfExcecoes(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, ExceptionKind(), parent) {
    Build();
}

void TfExcecoes::buildPanel(QGridLayout& panel) {
    lblMensagem = Named<QLabel>(pnlParametros, {"lblMensagem"}, "Mensagem");
    edMensagem = Named<TbsEdit>(pnlParametros, {"edMensagem", TControlKind::bsEdit});
    // Capitals are set on the box itself, so the message is entered and shown in upper case.
    edMensagem->SetCharCase(ecUpperCase);
    panel.addWidget(lblMensagem, 1, 0);
    panel.addWidget(edMensagem, 1, 1, 1, 2);  // as wide as the panel
}

QString TfExcecoes::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::ExceptionList(order);
}

QString TfExcecoes::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::ExceptionDetail(name);
}

void TfExcecoes::ShowDetail(TPxoQuery& row) {
    const TExceptionDetail exception = ObjectStatements::ReadException(row);
    edMensagem->setText(exception.message);
}

QString TfExcecoes::CreateStatement() {
    // The trimmed text is written back into the box, so what is shown matches the message that
    // goes into the statement.
    edMensagem->setText(TrimBlanks(edMensagem->text()));
    return ObjectStatements::CreateException(Dialect(), NewName(), edMensagem->text());
}

QList<QWidget*> TfExcecoes::Campos() const {
    return {edNome, edMensagem};
}

void TfExcecoes::ClearKindFields() {
    edMensagem->clear();
}
