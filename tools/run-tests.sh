#!/usr/bin/env bash
# Builds and runs every test: the style check, the Release build, its tests
# once as they are and once more on a machine unlike the developer's, the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-asan/), and a short run of every loader's fuzz target (tools/fuzz.sh).
# Warnings are errors in all three builds.
#
# clang-tidy checks every .cpp file the submission changed, all its commits,
# not only the last (tools/tidy-changed.sh). CI runs on a fresh clone without
# a remote, so there is no origin/main to ask where the submission began:
# each branch records the main commit its work starts from in .ci/tidy-base
# (tools/tidy-base.sh --record), and the check runs on every file changed
# since. A base recorded long ago only checks more files, never fewer; with
# no recorded base in the history the whole tree is checked. The whole tree
# every time would be simpler, but it costs some 25 minutes of one core
# (221 files): over the time CI has on a machine of two cores.
set -euo pipefail
cd "$(dirname "$0")/.."

# .clang-format on the whole tree (a few seconds).
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build
# Tests side by side on up to four cores (two at least: a test must pass
# on a machine busy with another).
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
[ "$jobs" -lt 2 ] && jobs=2
ctest --test-dir build --output-on-failure -j"$jobs"

# The same tests on a machine unlike most developers': a locale with a
# decimal comma, a screen scaled by 1.5 and another fixed-pitch font than
# DejaVu Sans Mono (tools/monospace.conf prefers Noto Sans Mono), so that a
# test that depends on the machine fails here, not on a user's machine. Each
# setting must be in force, or this run would prove nothing.
fonts="$(pwd)/tools/monospace.conf"
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "run-tests: the locale de_DE.UTF-8 is missing (tools/install-deps.sh makes it)" >&2
  exit 1
fi
if [ "$(FONTCONFIG_FILE="$fonts" fc-match -f '%{family[0]}' monospace)" != "Noto Sans Mono" ]; then
  echo "run-tests: $fonts does not give Noto Sans Mono for monospace (fonts-noto-mono, tools/install-deps.sh)" >&2
  exit 1
fi
LC_ALL=de_DE.UTF-8 QT_SCALE_FACTOR=1.5 FONTCONFIG_FILE="$fonts" ctest --test-dir build --output-on-failure -j"$jobs"

# clang-tidy (.clang-tidy) with the Release build's compile_commands.json on
# the .cpp files changed since the recorded base; TIDY_BASE names another
# base, or --all for the whole tree.
TIDY_JOBS=${TIDY_JOBS:-$(nproc)} tools/tidy-changed.sh "${TIDY_BASE:-}" build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DBREVAN_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The fuzz build on every core (a helper's build beside others takes fewer).
FUZZ_BUILD_JOBS=${FUZZ_BUILD_JOBS:-$(nproc)} tools/fuzz.sh
