#!/usr/bin/env bash
# Builds and runs every test: the Release build, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/), and a
# short run of every loader's fuzz target (tools/fuzz.sh). Warnings are errors in all three.
# clang-tidy checks the files the last commit(s) changed (tools/tidy-changed.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
# clang-tidy (.clang-tidy) on the .cpp files the last commit(s) changed, with
# the Release build's compile_commands.json; TIDY_BASE names another base.
tools/tidy-changed.sh "${TIDY_BASE:-HEAD~1}" build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DBREVAN_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j2

tools/fuzz.sh
