#!/usr/bin/env bash
# Installs what is missing, builds and starts the console. Databases opened embedded need no server;
# tools/firebird-up.sh starts the local one for registered servers.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-missing.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/app/quarvel
