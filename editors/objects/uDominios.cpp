/*
 * Edits database domains on top of TObjectEditorForm: it lays out the type boxes and the domain's
 * other fields, supplies the list and detail statements the base form runs, and turns the panel
 * into CREATE DOMAIN text. A TTypeBoxes makes and coordinates the type's boxes; ShowDetail and
 * WriteFields fill it through SetEntry and ReadFields reads it through Entry. FillLists sets the
 * catalog flag, the server's limits and the character sets before the collations are listed. The
 * constructor builds the panel before it writes the defaults into it.
 */
#include "uDominios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "DefaultRefusal.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "ObjectCatalogStatements.h"
#include "TypeBoxes.h"
#include "ValueEntry.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "uFieldProperties.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

// Tells the base form the metadata kind, the tool noun, the start of the drop question and that
// the memo viewer is used.
TEditorKind DomainKind() {
    return {.kind = TMetadataKind::Dominios,
            .toolNoun = QString::fromUtf8("Domínio"),
            .dropQuestion = QString::fromUtf8("Eliminar o domínio "),
            .memoViewer = true};
}

// The box keeps what it shows: filling its list does not pick the first item.
void AddItems(QComboBox& box, const QStringList& items) {
    // Without restoring, filling an empty box would show its first item instead of what it showed.
    const QString shown = box.currentText();
    box.addItems(items);
    box.setCurrentText(shown);
}

}  // namespace

TfDominios::TfDominios(TfdmPxo& dm, QWidget* parent) : TObjectEditorForm(dm, DomainKind(), parent) {
    // The field pointers start null and are used just below, so the layout is built first.
    Build();
    // An empty box the type takes starts from the panel's defaults.
    const TDomainFields defaults = DomainStatements::Defaults(FDm.CurrentServerVersionInt);
    // The same six defaults in the order size, scale, subtype, segment, character set, collation.
    TypeBoxes->Starting = {defaults.size,    defaults.scale,   defaults.subType,
                           defaults.segment, defaults.charSet, defaults.collation};
    // Asked each time, so the boxes follow the type only while a domain is created.
    TypeBoxes->Following = [this] { return operacao == TOperacao::Create; };
    WriteFields(defaults);
    edTipoDado->OnExit = [this](QObject*) { Guarded([this] { edTipoDadoExit(); }); };
}

// ---- 1. layout: the fields in their tab order, beside and below the name ----

void TfDominios::buildPanel(QGridLayout& panel) {
    const auto label = [this](const char* name, const QString& caption) {
        return Named<QLabel>(pnlParametros, {name, K::Label}, caption);
    };
    const auto edit = [this](const char* name) { return Named<TbsEdit>(pnlParametros, {name, K::bsEdit}); };
    // Label and field columns 0 to 5; what is left of the width stays at the right.
    panel.setColumnStretch(2, 0);
    // Column 6 takes all the spare width, keeping the fields at their size on the left.
    panel.setColumnStretch(6, 1);

    // The type's boxes in their tab order, the default and check between them and the dimensions.
    TypeBoxes = new TTypeBoxes(*this, *pnlParametros);
    panel.addWidget(label("lblTipoDado", "Tipo de Dado"), 1, 0);
    // The type list for the connected server's version, blob types included.
    edTipoDado = TypeBoxes->MakeType(TypeBoxItems(FDm.CurrentServerVersionInt, {.Blob = true}), true);
    panel.addWidget(edTipoDado, 1, 1);
    panel.addWidget(label("lblTamanho", "Tamanho"), 1, 2);
    edTamanho = TypeBoxes->MakeSize();
    panel.addWidget(edTamanho, 1, 3);
    panel.addWidget(label("lblEscala", "Escala"), 1, 4);
    edEscala = TypeBoxes->MakeScale();
    panel.addWidget(edEscala, 1, 5);

    panel.addWidget(label("lblSubtipo", "Subtipo"), 2, 0);
    edSubtipo = TypeBoxes->MakeSubType();
    panel.addWidget(edSubtipo, 2, 1);
    panel.addWidget(label("lblSegmento", "Segmento"), 2, 2);
    edSegmento = TypeBoxes->MakeSegment();
    panel.addWidget(edSegmento, 2, 3);

    panel.addWidget(label("lblCharSet", "Char Set"), 3, 0);
    edCharSet = TypeBoxes->MakeCharSet();
    panel.addWidget(edCharSet, 3, 1);
    panel.addWidget(label("lblOrdenacao", QString::fromUtf8("Ordenação")), 3, 2);
    edOrdenacao = TypeBoxes->MakeCollation();
    // The collation spans columns 3 to 5, the width of the row above.
    panel.addWidget(edOrdenacao, 3, 3, 1, 3);
    // Character set and collation names are typed in capitals.
    for (TbsComboBox* names : {edCharSet, edOrdenacao}) names->SetCharCase(ecUpperCase);

    panel.addWidget(label("lblValorPadrao", QString::fromUtf8("Valor Padrão")), 4, 0);
    edValorPadrao = edit("edValorPadrao");
    panel.addWidget(edValorPadrao, 4, 1, 1, 5);
    panel.addWidget(label("lblRestricao", QString::fromUtf8("Restrição")), 5, 0);
    edRestricao = edit("edRestricao");
    panel.addWidget(edRestricao, 5, 1, 1, 5);

    panel.addWidget(label("lblArray", "Array =>"), 6, 0);
    auto* dimensions = new QHBoxLayout;
    dimensions->addWidget(label("lblDimensao1", QString::fromUtf8("(Dimensão 1)")));
    edDimensao1 = TypeBoxes->MakeDimension(1);
    edDimensao1->setMaximumWidth(60);
    dimensions->addWidget(edDimensao1);
    dimensions->addWidget(label("lblDimensao2", QString::fromUtf8("(Dimensão 2)")));
    edDimensao2 = TypeBoxes->MakeDimension(2);
    edDimensao2->setMaximumWidth(60);
    dimensions->addWidget(edDimensao2);
    dimensions->addStretch(1);
    // The dimension boxes sit in column 1 of row 6, with the NULL check beside them from column 2.
    panel.addLayout(dimensions, 6, 1);
    chkNull = Named<QCheckBox>(pnlParametros, {"chkNull", K::CheckBox}, QString::fromUtf8("Não permite NULL"));
    panel.addWidget(chkNull, 6, 2, 1, 4);
}

// ---- 3. handlers ----

QString TfDominios::ListStatement(TListOrder order) const {
    return ObjectCatalogStatements::DomainList(FPrecisionAndScale, order);
}

void TfDominios::ListOpened(TDataSet& list) {
    DomainStatements::ShowListColumns(list);
}

QString TfDominios::DetailStatement(const QString& name) const {
    return ObjectCatalogStatements::DomainDetail(FPrecisionAndScale, name);
}

void TfDominios::FillLists() {
    // Set before the list and detail statements use it, since they pick the catalog columns by it.
    FPrecisionAndScale = FDm.HasPrecisionAndScale();
    // The collations listed are the set's.
    TypeBoxes->Limits = ServerTypeLimits(FDm);
    TStringList charSets;
    FDm.GetCharSet(charSets);
    // Added through AddItems, so the character set the box already shows stays.
    AddItems(*edCharSet, charSets.Lines());
    // Listed after the limits and the character sets are in place.
    TypeBoxes->ListCollations();
}

void TfDominios::ShowDetail(TPxoQuery& row) {
    const TDomainDetail domain = DomainStatements::ReadDetail(row);
    // The bounds first, read by the name as the catalog holds it, each whole ("0:5"); a third and
    // further dimensions with the second.
    const QList<TPxoArrayBound> dimensions = DomainDimensions(FDm, domain.name);
    TTypeEntry type = DomainStatements::ShownEntry(domain);
    type.Dimension1 = dimensions.isEmpty() ? QString() : ArrayBoundText(dimensions.first());
    // One bound leaves Dimension2 empty; with three, the second and third are shown together in
    // it.
    type.Dimension2 = dimensions.size() < 2 ? QString() : ArrayText(dimensions.mid(1)).mid(1).chopped(1);
    TypeBoxes->SetEntry(type);
    edValorPadrao->setText(domain.defaultValue);
    edRestricao->setText(domain.check);
    chkNull->setChecked(domain.notNull);
}

void TfDominios::edTipoDadoExit() {
    // Only while creating; an existing domain's type box is left as it is.
    if (operacao != TOperacao::Create) return;
    TypeBoxes->Leave();
}

bool TfDominios::ValidateKindFields() {
    if (!TypeBoxes->Check()) return false;
    // A default that is no value of the type is named before anything is sent.
    const TTypedValue value = ReadDefault(TypeBoxes->Kind(), edValorPadrao->text());
    const QString problem =
        value.Made() ? DefaultRefusal(FDm, value, DomainStatements::ValueType(ReadFields())) : value.problem;
    if (problem.isEmpty()) return true;
    ShowWarning(QStringLiteral("%s"), {problem});
    // Focus moves only to a box that can take it.
    if (edValorPadrao->isVisible() && edValorPadrao->isEnabled()) edValorPadrao->setFocus();
    return false;
}

void TfDominios::EnableKindControls() {
    TypeBoxes->Follow();  // what the type leaves enabled of the fields just enabled together
}

QString TfDominios::CreateStatement() {
    // The panel shows what is sent: DOUBLE written out, a NONE character set's collation NONE.
    TDomainFields fields = DomainStatements::PreparedForCreate(ReadFields());
    // Written back before the name is set, and WriteFields leaves the name box alone.
    WriteFields(fields);
    // The name comes from NewName, since ReadFields does not read it.
    fields.name = NewName();
    return DomainStatements::CreateDomain(Dialect(), fields);
}

// ---- field states ----

TDomainFields TfDominios::ReadFields() const {
    // The type's parts come from the boxes' entry, the rest from their own fields.
    const TTypeEntry type = TypeBoxes->Entry();
    TDomainFields f;
    f.type = type.Type;
    f.size = type.Size;
    f.scale = type.Scale;
    f.subType = type.SubType;
    f.segment = type.Segment;
    f.charSet = type.CharSet;
    f.collation = type.Collation;
    f.dimension1 = type.Dimension1;
    f.dimension2 = type.Dimension2;
    f.defaultValue = edValorPadrao->text();
    f.check = edRestricao->text();
    f.notNull = chkNull->isChecked();
    return f;
}

void TfDominios::WriteFields(const TDomainFields& f) {
    TypeBoxes->SetEntry(DomainStatements::TypeEntryOf(f));
    edValorPadrao->setText(f.defaultValue);
    edRestricao->setText(f.check);
    chkNull->setChecked(f.notNull);
}

QList<QWidget*> TfDominios::Campos() const {
    // The name first, then the panel's thirteen fields in tab order, the NULL check last.
    return {edNome,      edTipoDado,    edTamanho,   edEscala,    edSubtipo,   edSegmento, edCharSet,
            edOrdenacao, edValorPadrao, edRestricao, edDimensao1, edDimensao2, chkNull};
}

void TfDominios::ClearKindFields() {
    // The same defaults the constructor writes, for the current server version.
    WriteFields(DomainStatements::Defaults(FDm.CurrentServerVersionInt));
}
