#!/usr/bin/env bash
# Installs what is missing, builds and starts the console. Databases opened embedded need no server;
# tools/firebird-up.sh starts the local one for registered servers.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-missing.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program alone: the tests, the bench and the picture tool are ./test.sh's to build.
cmake --build build --target quarvel
exec build/app/quarvel
