#include "ObjectKinds.h"

#include "udmPxo.h"

namespace {

// A table's DDL holds what belongs to it: not the domains its columns use, which have their own tab
// and which a database holding what the table uses holds already.
constexpr TExtractTypes kTableExtras{etRole, etTrigger, etForeign, etIndex, etGrant, etCheck};

}  // namespace

// What is granted on an object is shown with it, as the descriptions are: its DDL rebuilds it whole.
// clang-format off
const std::array<TObjectKind, 10> kObjectKinds = {{
    {.kind = TMetadataKind::Tabelas, .suffix = "Tabelas", .section = "Tabelas",
     .singularSuffix = "Tabela", .plural = "Tabelas", .editorCaption = "Tabelas",
     .singular = "Tabela", .feminine = true,
     .extract = eoTable, .extras = kTableExtras, .changed = &TfdmPxo::MetadadosTabelasAlterados,
     .helpContext = 201, .editorHelpContext = 40},
    {.kind = TMetadataKind::Visoes, .suffix = "Visoes", .section = "Visoes",
     .singularSuffix = "Visao", .plural = "Visões", .editorCaption = "Visões",
     .singular = "Visão", .feminine = true,
     .extract = eoView, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosVisoesAlterados,
     .helpContext = 202, .editorHelpContext = 41},
    {.kind = TMetadataKind::Procedimentos, .suffix = "Procedimentos", .section = "Procedimentos",
     .singularSuffix = "Procedimento", .plural = "Procedimentos", .editorCaption = "Procedimentos",
     .singular = "Procedimento", .feminine = false,
     .extract = eoProcedure, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosProcedimentosAlterados,
     .helpContext = 203, .editorHelpContext = 42},
    {.kind = TMetadataKind::Geradores, .suffix = "Geradores", .section = "Geradores",
     .singularSuffix = "Gerador", .plural = "Sequências", .editorCaption = "Geradores",
     .singular = "Sequência", .feminine = true,
     .extract = eoGenerator, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosGeradoresAlterados,
     .helpContext = 204, .editorHelpContext = 43},
    {.kind = TMetadataKind::Gatilhos, .suffix = "Gatilhos", .section = "Gatilhos",
     .singularSuffix = "Gatilho", .plural = "Gatilhos", .editorCaption = "Gatilhos",
     .singular = "Gatilho", .feminine = false,
     .extract = eoTrigger, .extras = {etTrigger}, .changed = &TfdmPxo::MetadadosGatilhosAlterados,
     .helpContext = 205, .editorHelpContext = 44},
    {.kind = TMetadataKind::Excecoes, .suffix = "Excecoes", .section = "Excecoes",
     .singularSuffix = "Excecao", .plural = "Exceções", .editorCaption = "Exceções",
     .singular = "Exceção", .feminine = true,
     .extract = eoException, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosExcecoesAlterados,
     .helpContext = 206, .editorHelpContext = 45},
    {.kind = TMetadataKind::Funcoes, .suffix = "Funcoes", .section = "Funcoes",
     .singularSuffix = "Funcao", .plural = "Funções", .editorCaption = "Funções",
     .singular = "Função", .feminine = true,
     .extract = eoFunction, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosFuncoesAlterados,
     .helpContext = 207, .editorHelpContext = 46},
    {.kind = TMetadataKind::Dominios, .suffix = "Dominios", .section = "Dominios",
     .singularSuffix = "Dominio", .plural = "Domínios", .editorCaption = "Domínios",
     .singular = "Domínio", .feminine = false,
     .extract = eoDomain, .extras = {etDomain}, .changed = &TfdmPxo::MetadadosDominiosAlterados,
     .helpContext = 208, .editorHelpContext = 47},
    {.kind = TMetadataKind::Papeis, .suffix = "Papeis", .section = "Papeis",
     .singularSuffix = "Papel", .plural = "Papéis", .editorCaption = "Papéis",
     .singular = "Papel", .feminine = false,
     .extract = eoRole, .extras = {etGrant}, .changed = &TfdmPxo::MetadadosPapeisAlterados,
     .helpContext = 209, .editorHelpContext = 48},
    {.kind = TMetadataKind::TabelasSistema, .suffix = "TabelasSistema", .section = "Sistema",
     .singularSuffix = "TabelaSistema", .plural = "Tabelas Sistema", .editorCaption = "Tabelas do Sistema",
     .singular = "", .feminine = false,
     .extract = eoTable, .extras = kTableExtras, .changed = nullptr,
     .helpContext = 210, .editorHelpContext = 40},
}};
// clang-format on

const TObjectKind& ObjectKind(TMetadataKind kind) {
    // The rows are in the enumeration's order, which the kinds' test holds.
    return kObjectKinds.at(static_cast<std::size_t>(kind));
}
