#include "ObjectKinds.h"

#include "udmPxo.h"

namespace {

constexpr TExtractTypes kTableExtras{etDomain, etRole, etTrigger, etForeign, etIndex, etGrant, etCheck};

}  // namespace

// clang-format off
const std::array<TObjectKind, 10> kObjectKinds = {{
    {TMetadataKind::Tabelas,        "Tabelas",         "Tabela",       true,  eoTable,     kTableExtras, &TfdmPxo::MetadadosTabelasAlterados,       201},
    {TMetadataKind::Visoes,         "Visões",          "Visão",        true,  eoView,      {etGrant},    &TfdmPxo::MetadadosVisoesAlterados,        202},
    {TMetadataKind::Procedimentos,  "Procedimentos",   "Procedimento", false, eoProcedure, {etGrant},    &TfdmPxo::MetadadosProcedimentosAlterados, 203},
    {TMetadataKind::Geradores,      "Sequências",      "Sequência",    true,  eoGenerator, {},           &TfdmPxo::MetadadosGeradoresAlterados,     204},
    {TMetadataKind::Gatilhos,       "Gatilhos",        "Gatilho",      false, eoTrigger,   {etTrigger},  &TfdmPxo::MetadadosGatilhosAlterados,      205},
    {TMetadataKind::Excecoes,       "Exceções",        "Exceção",      true,  eoException, {},           &TfdmPxo::MetadadosExcecoesAlterados,      206},
    {TMetadataKind::Funcoes,        "Funções",         "Função",       true,  eoFunction,  {},           &TfdmPxo::MetadadosFuncoesAlterados,       207},
    {TMetadataKind::Dominios,       "Domínios",        "Domínio",      false, eoDomain,    {etDomain},   &TfdmPxo::MetadadosDominiosAlterados,      208},
    {TMetadataKind::Papeis,         "Papéis",          "Papel",        false, eoRole,      {etRole},     &TfdmPxo::MetadadosPapeisAlterados,        209},
    {TMetadataKind::TabelasSistema, "Tabelas Sistema", "",             false, eoTable,     kTableExtras, nullptr,                                   210},
}};
// clang-format on

const TObjectKind& ObjectKind(TMetadataKind kind) {
    // The rows are in the enumeration's order, which the kinds' test holds.
    return kObjectKinds.at(static_cast<std::size_t>(kind));
}
