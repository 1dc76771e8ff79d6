#!/usr/bin/env bash
# Refreshes the pictures the README shows (docs/): renders their windows with quarvel-shots, written
# with a palette so each stays a few tens of KB, under the names the README uses. Needs a configured
# build/ (./run.sh or ./test.sh makes one); builds the picture tool in it.
set -euo pipefail
cd "$(dirname "$0")/.."

# docs/<name>.png  <-  the quarvel-shots window it shows
PICTURES=(
  registro:fRegistraBanco-consulta-default
  objetos:fMain-objetos-procedimentos
  editor-objetos:fProcedimentos-lista
  console:fMain-console-resultado
  tabelas:fTabelas-dados
  manutencao:fStatistical-tabelas-default
  ferramentas:fExtrairDDL-default
)

cmake --build build --target quarvel-shots

rendered=$(mktemp -d)
trap 'rm -rf "$rendered"' EXIT
build/tools/quarvel-shots --palette "$rendered" "${PICTURES[@]#*:}" >/dev/null

mkdir -p docs
for picture in "${PICTURES[@]}"; do
  cp "$rendered/${picture#*:}.png" "docs/${picture%%:*}.png"
done
ls -l docs
