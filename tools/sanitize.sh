#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UBSan in build-asan/ (apart from the
# ordinary build/), then runs every test there: a use of freed memory, an overflow, a leak or an
# undefined behaviour fails the test that met it, with its stack in the output. The tests run against
# the test bed server of build-asan/ (tools/testbed-server.sh), started and stopped by the run.
#
#   tools/sanitize.sh [ctest arguments...]     e.g. tools/sanitize.sh -R test_main_window
#
# JOBS sets the build's and ctest's parallel jobs (default: the number of cores); the
# `--build-only` first argument stops after the build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD_ONLY=0
if [[ ${1:-} == --build-only ]]; then
  BUILD_ONLY=1
  shift
fi

tools/install-missing.sh

# Unoptimised with line tables only: the build is quick and every stack reads line by line;
# recovery off, so the first undefined behaviour ends the program as an address error does.
FLAGS="-O0 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${LAUNCHER[@]}" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan -j"$JOBS"
((BUILD_ONLY)) && exit 0

# The full unwinder on allocation: Qt and the client library are built without frame pointers, and
# the fast one stops in their frames before the names the leak suppressions hold.
# No watch on __tls_get_addr: this compiler's sanitizer guesses the bounds of a dynamic TLS block from
# a header that older glibc versions put before it and this one does not, so a block of the client library's
# that happens to start 16 bytes past a page gets bounds read from whatever lies there, and the leak
# checker dies scanning them ("Tracer caught signal 11") after every test passed. The blocks are still
# scanned: the dynamic linker allocates them, and what it allocates counts as reachable
# (use_ld_allocations, on by default).
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure -j"$JOBS" "$@"
