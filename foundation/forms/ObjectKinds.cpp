/*
 * Defines the per-kind table the header declares, one row per TMetadataKind, and the lookup by
 * kind. The rows are written as designated initializers in the enumeration's order, and a
 * compile-time check walks them, failing the build if any row's kind differs from its position.
 * That lets ObjectKind index the array directly by the enumeration's value. Ordinary and system
 * tables share kTableExtras, so both extract the same dependent objects, and they share editor
 * help topic 40. Every other kind adds grants only, except triggers and domains, which add their
 * own type. The system tables' row has no change flag and an empty singular, as no editor creates
 * or drops them.
 */
#include "ObjectKinds.h"

#include "udmPxo.h"

namespace {

// A table's DDL holds what belongs to it: not the domains its columns use, which have their own tab
// and which a database holding what the table uses holds already.
constexpr TExtractTypes kTableExtras{etRole, etTrigger, etForeign, etIndex, etGrant, etCheck};

}  // namespace

// What is granted on an object is shown with it, as the descriptions are: its DDL rebuilds it whole.
// A row more or less than the kinds does not compile, nor does one out of the enumeration's order.
// clang-format off
constexpr TPerKind<TObjectKind> kObjectKinds = std::to_array<TObjectKind>({
    {.kind = TMetadataKind::Tabelas, .suffix = "Tabelas", .section = "Tabelas",
     .singularSuffix = "Tabela", .plural = "Tabelas", .editorCaption = "Tabelas",
     .singular = "Tabela", .feminine = true,
     .extract = eoTable, .extras = kTableExtras, .changed = &TfdmPxo::MetadadosTabelasAlterados,
     .helpContext = 201, .editorHelpContext = 40,
     .administered = true, .tables = true, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Visoes, .suffix = "Visoes", .section = "Visoes",
     .singularSuffix = "Visao", .plural = "Visões", .editorCaption = "Visões",
     .singular = "Visão", .feminine = true,
     .extract = eoView, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosVisoesAlterados,
     .helpContext = 202, .editorHelpContext = 41,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Procedimentos, .suffix = "Procedimentos", .section = "Procedimentos",
     .singularSuffix = "Procedimento", .plural = "Procedimentos", .editorCaption = "Procedimentos",
     .singular = "Procedimento", .feminine = false,
     .extract = eoProcedure, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosProcedimentosAlterados,
     .helpContext = 203, .editorHelpContext = 42,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Packages},
    {.kind = TMetadataKind::Geradores, .suffix = "Geradores", .section = "Geradores",
     .singularSuffix = "Gerador", .plural = "Sequências", .editorCaption = "Geradores",
     .singular = "Sequência", .feminine = true,
     .extract = eoGenerator, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosGeradoresAlterados,
     .helpContext = 204, .editorHelpContext = 43,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Gatilhos, .suffix = "Gatilhos", .section = "Gatilhos",
     .singularSuffix = "Gatilho", .plural = "Gatilhos", .editorCaption = "Gatilhos",
     .singular = "Gatilho", .feminine = false,
     .extract = eoTrigger, .extras = {etTrigger}, .changed = &TfdmPxo::MetadadosGatilhosAlterados,
     .helpContext = 205, .editorHelpContext = 44,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Excecoes, .suffix = "Excecoes", .section = "Excecoes",
     .singularSuffix = "Excecao", .plural = "Exceções", .editorCaption = "Exceções",
     .singular = "Exceção", .feminine = true,
     .extract = eoException, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosExcecoesAlterados,
     .helpContext = 206, .editorHelpContext = 45,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Funcoes, .suffix = "Funcoes", .section = "Funcoes",
     .singularSuffix = "Funcao", .plural = "Funções", .editorCaption = "Funções",
     .singular = "Função", .feminine = true,
     .extract = eoFunction, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosFuncoesAlterados,
     .helpContext = 207, .editorHelpContext = 46,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Packages},
    {.kind = TMetadataKind::Dominios, .suffix = "Dominios", .section = "Dominios",
     .singularSuffix = "Dominio", .plural = "Domínios", .editorCaption = "Domínios",
     .singular = "Domínio", .feminine = false,
     .extract = eoDomain, .extras = {etDomain}, .changed = &TfdmPxo::MetadadosDominiosAlterados,
     .helpContext = 208, .editorHelpContext = 47,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Nothing},
    {.kind = TMetadataKind::Papeis, .suffix = "Papeis", .section = "Papeis",
     .singularSuffix = "Papel", .plural = "Papéis", .editorCaption = "Papéis",
     .singular = "Papel", .feminine = false,
     .extract = eoRole, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosPapeisAlterados,
     .helpContext = 209, .editorHelpContext = 48,
     .administered = true, .tables = false, .listCatalog = TListCatalog::Roles},
    {.kind = TMetadataKind::TabelasSistema, .suffix = "TabelasSistema", .section = "Sistema",
     .singularSuffix = "TabelaSistema", .plural = "Tabelas Sistema", .editorCaption = "Tabelas do Sistema",
     .singular = "", .feminine = false,
     .extract = eoTable, .extras = kTableExtras, .changed = nullptr,
     .helpContext = 210, .editorHelpContext = 40,
     .administered = false, .tables = true, .listCatalog = TListCatalog::Nothing},
});
// clang-format on

namespace {

// True only when each row's kind, cast to an integer, equals its index: as written, Tabelas sits
// at 0, Visoes at 1 and so on up to TabelasSistema at 9. Swapping two rows, say Visoes before
// Tabelas, leaves index 0 holding kind 1, and the function returns false.
constexpr bool InEnumerationOrder() {
    // Runs at compile time through the static_assert; its bound is the array's size, which
    // TPerKind fixes at kObjectKindCount.
    for (std::size_t i = 0; i < kObjectKinds.size(); ++i)
        if (static_cast<std::size_t>(kObjectKinds[i].kind) != i) return false;
    return true;
}
// A misordered table stops the build with this message, instead of letting ObjectKind hand back
// another kind's row at run time.
static_assert(InEnumerationOrder(), "the kinds' rows are in TMetadataKind's order");

}  // namespace

// Uses the kind's underlying value as the index, which the order check above makes exact; at()
// throws std::out_of_range for any value cast from outside the enumeration, such as 10.
const TObjectKind& ObjectKind(TMetadataKind kind) {
    return kObjectKinds.at(static_cast<std::size_t>(kind));
}
