#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, those not installed yet;
# nothing when all are. The one package list of the project.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev googletest
  qt6-base-dev qt6-base-dev-tools libqt6xml6 libqt6printsupport6 libqscintilla2-qt6-dev
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2 firebird3.0-examples
  libcurl4-openssl-dev libcurl4 libminizip-dev zlib1g-dev libxlsxwriter-dev libxlsxwriter4 libjpeg-dev libssl-dev
  fonts-dejavu-core libfontconfig-dev openssl qt6-translations-l10n
  # The Brazilian Portuguese word list the tests judge the windows' texts by.
  wbrazilian
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
