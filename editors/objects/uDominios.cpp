#include "uDominios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "FormBuilder.h"
#include "FormatSettings.h"
#include "ObjectCatalogStatements.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

TEditorKind DomainKind() {
    return {.kind = TMetadataKind::Dominios,
            .toolNoun = QString::fromUtf8("Domínio"),
            .dropQuestion = QString::fromUtf8("Eliminar o domínio "),
            .memoViewer = true};
}

// The box keeps what it shows: filling its list does not pick the first item.
void AddItems(QComboBox& box, const QStringList& items) {
    const QString shown = box.currentText();
    box.addItems(items);
    box.setCurrentText(shown);
}

}  // namespace

TfDominios::TfDominios(QWidget* parent) : TObjectEditorForm(DomainKind(), parent) {
    Build();
    edTipoDado->addItems(DomainStatements::TypeNames(fdmPxo().CurrentServerVersionInt));
    WriteFields(DomainStatements::Defaults(fdmPxo().CurrentServerVersionInt));
    edTipoDado->OnExit = [this](QObject*) { edTipoDadoExit(); };
}

// ---- 1. layout: the fields in their tab order, beside and below the name ----

void TfDominios::buildPanel(QGridLayout& panel) {
    const auto label = [this](const char* name, const QString& caption) {
        return Named<QLabel>(pnlParametros, {name, K::Label}, caption);
    };
    const auto edit = [this](const char* name) { return Named<TbsEdit>(pnlParametros, {name, K::bsEdit}); };
    const auto combo = [this](const char* name) {
        auto* field = Named<TbsComboBox>(pnlParametros, {name, K::bsComboBox});
        field->SetCharCase(ecUpperCase);
        field->setInsertPolicy(QComboBox::NoInsert);  // a typed name is not added to the list
        return field;
    };
    // Label and field columns 0 to 5; what is left of the width stays at the right.
    panel.setColumnStretch(2, 0);
    panel.setColumnStretch(6, 1);

    panel.addWidget(label("lblTipoDado", "Tipo de Dado"), 1, 0);
    edTipoDado = combo("edTipoDado");
    panel.addWidget(edTipoDado, 1, 1);
    panel.addWidget(label("lblTamanho", "Tamanho"), 1, 2);
    edTamanho = edit("edTamanho");
    panel.addWidget(edTamanho, 1, 3);
    panel.addWidget(label("lblEscala", "Escala"), 1, 4);
    edEscala = edit("edEscala");
    panel.addWidget(edEscala, 1, 5);

    panel.addWidget(label("lblSubtipo", "Subtipo"), 2, 0);
    edSubtipo = edit("edSubtipo");
    panel.addWidget(edSubtipo, 2, 1);
    panel.addWidget(label("lblSegmento", "Segmento"), 2, 2);
    edSegmento = edit("edSegmento");
    panel.addWidget(edSegmento, 2, 3);

    panel.addWidget(label("lblCharSet", "Char Set"), 3, 0);
    edCharSet = combo("edCharSet");
    panel.addWidget(edCharSet, 3, 1);
    panel.addWidget(label("lblOrdenacao", QString::fromUtf8("Ordenação")), 3, 2);
    edOrdenacao = combo("edOrdenacao");
    panel.addWidget(edOrdenacao, 3, 3, 1, 3);

    panel.addWidget(label("lblValorPadrao", QString::fromUtf8("Valor Padrão")), 4, 0);
    edValorPadrao = edit("edValorPadrao");
    panel.addWidget(edValorPadrao, 4, 1, 1, 5);
    panel.addWidget(label("lblRestricao", QString::fromUtf8("Restrição")), 5, 0);
    edRestricao = edit("edRestricao");
    panel.addWidget(edRestricao, 5, 1, 1, 5);

    panel.addWidget(label("lblArray", "Array =>"), 6, 0);
    auto* dimensions = new QHBoxLayout;
    dimensions->addWidget(label("lblDimensao1", QString::fromUtf8("(Dimensão 1)")));
    edDimensao1 = edit("edDimensao1");
    edDimensao1->setMaximumWidth(60);
    dimensions->addWidget(edDimensao1);
    dimensions->addWidget(label("lblDimensao2", QString::fromUtf8("(Dimensão 2)")));
    edDimensao2 = edit("edDimensao2");
    edDimensao2->setMaximumWidth(60);
    dimensions->addWidget(edDimensao2);
    dimensions->addStretch(1);
    panel.addLayout(dimensions, 6, 1);
    chkNull = Named<QCheckBox>(pnlParametros, {"chkNull", K::CheckBox}, QString::fromUtf8("Não permite NULL"));
    panel.addWidget(chkNull, 6, 2, 1, 4);
}

// ---- 3. handlers ----

QString TfDominios::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::DomainList(FPrecisionAndScale, order);
}

QString TfDominios::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::DomainDetail(FPrecisionAndScale, name);
}

void TfDominios::FillLists() {
    TfdmPxo& dm = fdmPxo();
    FPrecisionAndScale = dm.CheckFieldNameTable("RDB$FIELD_PRECISION", "RDB$FIELDS") &&
                         dm.CheckFieldNameTable("RDB$FIELD_SCALE", "RDB$FIELDS");
    TStringList charSets;
    TStringList collations;
    dm.GetCharSet(charSets);
    dm.GetCollate(collations);
    AddItems(*edCharSet, charSets.Lines());
    AddItems(*edOrdenacao, collations.Lines());
}

void TfDominios::ShowDetail(TPxoQuery& row) {
    const TDomainDetail domain = DomainStatements::ReadDetail(row);
    // The bounds first, read by the name as the catalog holds it.
    const QStringList bounds = GetDomainDimensions(domain.name).split(',');
    edSubtipo->setText(domain.subType);
    edSegmento->setText(domain.segment);
    edValorPadrao->setText(domain.defaultValue);
    edRestricao->setText(domain.check);
    edCharSet->setCurrentText({});
    edOrdenacao->setCurrentText({});
    edDimensao1->setText(bounds.value(0));
    edDimensao2->setText(bounds.value(1));
    chkNull->setChecked(domain.notNull);

    const TDomainShownType shown = DomainStatements::ShownType(domain.type);
    edTipoDado->setCurrentText(shown.type);
    edTamanho->setText(QString::number(shown.size));
    edEscala->setText(QString::number(shown.scale));

    // The names of the numbers; a collation is known only within its character set.
    TfdmPxo& dm = fdmPxo();
    if (!domain.charSetId) return;
    dm.ForEachRow(ObjectCatalogStatements::CharacterSetName(*domain.charSetId),
                  [this](TExtractRows& found) { edCharSet->setCurrentText(found.Trimmed("CharacterSetName")); });
    if (!domain.collationId) return;
    dm.ForEachRow(ObjectCatalogStatements::CollationName(*domain.charSetId, *domain.collationId),
                  [this](TExtractRows& found) { edOrdenacao->setCurrentText(found.Trimmed("CollationName")); });
}

void TfDominios::edTipoDadoExit() {
    if (operacao != TOperacao::Create) return;
    edTipoDado->setCurrentText(TrimBlanks(edTipoDado->currentText()));
    const std::optional<TDomainTypeFields> fields = DomainStatements::TypeFields(edTipoDado->currentText());
    if (!fields) return;
    for (TDomainField field : fields->enabled) Field(field)->setEnabled(true);
    for (TDomainField field : fields->disabled) Field(field)->setEnabled(false);
    Field(fields->focus)->setFocus();
}

QString TfDominios::CreateStatement() {
    // The panel shows what is sent: DOUBLE written out, a NONE character set's collation NONE.
    TDomainFields fields = DomainStatements::PreparedForCreate(ReadFields());
    WriteFields(fields);
    fields.name = NewName();
    return DomainStatements::CreateDomain(Dialect(), fields);
}

// ---- field states ----

TDomainFields TfDominios::ReadFields() const {
    TDomainFields f;
    f.type = edTipoDado->currentText();
    f.size = edTamanho->text();
    f.scale = edEscala->text();
    f.subType = edSubtipo->text();
    f.segment = edSegmento->text();
    f.charSet = edCharSet->currentText();
    f.collation = edOrdenacao->currentText();
    f.defaultValue = edValorPadrao->text();
    f.check = edRestricao->text();
    f.dimension1 = edDimensao1->text();
    f.dimension2 = edDimensao2->text();
    f.notNull = chkNull->isChecked();
    return f;
}

void TfDominios::WriteFields(const TDomainFields& f) {
    edTipoDado->setCurrentText(f.type);
    edTamanho->setText(f.size);
    edEscala->setText(f.scale);
    edSubtipo->setText(f.subType);
    edSegmento->setText(f.segment);
    edCharSet->setCurrentText(f.charSet);
    edOrdenacao->setCurrentText(f.collation);
    edValorPadrao->setText(f.defaultValue);
    edRestricao->setText(f.check);
    edDimensao1->setText(f.dimension1);
    edDimensao2->setText(f.dimension2);
    chkNull->setChecked(f.notNull);
}

QWidget* TfDominios::Field(TDomainField field) const {
    switch (field) {
        case TDomainField::Size:
            return edTamanho;
        case TDomainField::Scale:
            return edEscala;
        case TDomainField::CharSet:
            return edCharSet;
        case TDomainField::Collation:
            return edOrdenacao;
        case TDomainField::SubType:
            return edSubtipo;
        case TDomainField::Segment:
            return edSegmento;
        case TDomainField::Dimension1:
            return edDimensao1;
        case TDomainField::Dimension2:
            return edDimensao2;
        case TDomainField::DefaultValue:
            return edValorPadrao;
    }
    return nullptr;
}

QList<QWidget*> TfDominios::Campos() const {
    return {edNome,      edTipoDado,    edTamanho,   edEscala,    edSubtipo,   edSegmento, edCharSet,
            edOrdenacao, edValorPadrao, edRestricao, edDimensao1, edDimensao2, chkNull};
}

void TfDominios::ClearKindFields() {
    WriteFields(DomainStatements::Defaults(fdmPxo().CurrentServerVersionInt));
}
