#!/usr/bin/env bash
# Installs what is missing, builds, makes sure a Firebird server listens on
# 127.0.0.1:3050 and runs every test. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev googletest
  qt6-base-dev qt6-base-dev-tools libqt6xml6 libqt6printsupport6 libqscintilla2-qt6-dev
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libcurl4-openssl-dev libminizip-dev zlib1g-dev libxlsxwriter-dev libjpeg-dev libssl-dev
)

tools/install-missing.sh "${PACKAGES[@]}"

tools/firebird-up.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
ctest --output-on-failure -j"$(nproc)"
