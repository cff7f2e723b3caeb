#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when any is missing.
# clang, its runtime libraries (libFuzzer and the sanitizers) and lld build the tests and the fuzz
# targets.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config git
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libzip-dev libcurl4-openssl-dev libssl-dev libxlsxwriter-dev libcpp-httplib-dev
  qt6-base-dev qt6-charts-dev qt6-webengine-dev qt6-multimedia-dev libgl-dev
  qt6-translations-l10n
  libxcb1-dev libx11-dev libxcb-xtest0-dev
  fonts-wqy-microhei fonts-dejavu-core xvfb xauth openbox
)
# One question to the package database for all of them: the installed ones answer "installed".
declare -A installed=()
while read -r name state; do
  [ "$state" = installed ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
