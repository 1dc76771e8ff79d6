#!/usr/bin/env bash
# Installs what is missing, builds, makes sure a Firebird server listens on
# 127.0.0.1:3050 and runs every test. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-missing.sh

tools/firebird-up.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
ctest --output-on-failure -j"$(nproc)"
