#!/usr/bin/env bash
# Installs what is missing, builds, starts the test bed's own Firebird server (a private instance
# under build/testbed on a loopback port of its own) and runs every test against it; the server is
# stopped afterwards, also when tests fail. The machine's own Firebird server, if any, is left alone.
# Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-missing.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

root=$(pwd)
tools/testbed-server.sh start build/testbed
trap '"$root/tools/testbed-server.sh" stop "$root/build/testbed"' EXIT
cd build
ctest --output-on-failure -j"$(nproc)"
