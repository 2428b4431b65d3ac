#!/usr/bin/env bash
# Installs the Debian packages Brevan needs to build, test and run, when any
# is missing. Runs apt-get only when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libpoppler-qt6-dev libqpdf-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool fonts-dejavu-core locales poppler-utils qpdf mupdf-tools hyperfine
  clang libclang-rt-14-dev clang-tidy clang-format
  # another fixed-pitch font, which tools/run-tests.sh runs the tests with
  fonts-noto-mono
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run once more under a locale with a decimal comma
# (tools/run-tests.sh), and the number tests check numbers under it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
