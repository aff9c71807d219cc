#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a purpose needs and the machine lacks:
#   scripts/deps.sh run       build the programs and run them
#   scripts/deps.sh test      build everything and run every test (the package and browser tests too)
#   scripts/deps.sh web       build the game's web site and serve it (scripts/run.sh web)
#   scripts/deps.sh package   build the Debian package
#   scripts/deps.sh bench     the benchmarks
#   scripts/deps.sh fuzz      the libFuzzer targets
#   scripts/deps.sh assets    remaking the sounds (tools/make_sounds.sh)
#   scripts/deps.sh a11y      the screen-reader check (tools/orca_check.sh)
#   scripts/deps.sh all       all of the above
# Several purposes may be named. As root it runs apt-get; as a normal user it
# runs it through sudo where sudo exists, and otherwise prints the apt-get
# line to run as root and stops.
set -euo pipefail

# Building the programs, and what they need to show their windows in the
# faces they were laid out for; gettext compiles the catalogues (and extracts
# their template), and Qt's own translations speak the user's language in its
# standard dialogs beside ours.
build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6 qt6-qpa-plugins libgl-dev
  libsndfile1-dev libmspack-dev libicu-dev gettext qt6-translations-l10n
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35
)
# Making and checking the Debian package, and zipping the web site.
package=(dpkg-dev debhelper git file desktop-file-utils lintian appstream zip unzip)
# The browser build: Debian's emscripten, esbuild to join the page's modules,
# and chromium for its tests. A node that is already here (some machines
# carry a repack that conflicts with Debian's npm package) is used as it is.
web=(emscripten esbuild fonttools python3-brotli)
command -v node >/dev/null 2>&1 || web+=(nodejs)
browser_tests=(chromium)
command -v npm >/dev/null 2>&1 || browser_tests+=(npm)
# The compiler cache: the test run builds the same sources natively, for the
# package and with em++, and a machine that runs it again rebuilds little.
compiler_cache=(ccache)
# The benchmarks, and their smoke run among the tests: Google Benchmark, a
# private sound server with a null sink, a private X display, and xdotool
# and python3 for the click that bench_click.sh times.
bench=(libbenchmark-dev pulseaudio pulseaudio-utils xvfb xauth x11-utils xdotool python3)
declare -A wanted=(
  [run]="${build[*]}"
  [test]="${build[*]} googletest libgtest-dev libgmock-dev ${package[*]} ${web[*]} ${browser_tests[*]} ${compiler_cache[*]} ${bench[*]}"
  [web]="${build[*]} ${web[*]} python3"
  [package]="${build[*]} ${package[*]}"
  [bench]="${build[*]} ${bench[*]}"
  [assets]="${build[*]} sox"
  [a11y]="${build[*]} orca speech-dispatcher at-spi2-core dbus-x11 xvfb x11-utils openbox xdotool imagemagick"
  [fuzz]="clang libclang-rt-14-dev cmake ninja-build pkg-config gettext libmspack-dev libicu-dev libsndfile1-dev"
)

purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(run)
packages=()
for purpose in "${purposes[@]}"; do
  if [ "$purpose" = all ]; then
    for p in "${wanted[@]}"; do read -ra list <<<"$p"; packages+=("${list[@]}"); done
  elif [ -n "${wanted[$purpose]:-}" ]; then
    read -ra list <<<"${wanted[$purpose]}"
    packages+=("${list[@]}")
  else
    echo "scripts/deps.sh: unknown purpose '$purpose' (run, test, web, package, bench, fuzz, assets, a11y, all)" >&2
    exit 2
  fi
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing. Install them as root, then run this again:"
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
  echo "Installing the missing packages with sudo: ${missing[*]}"
  as_root=(sudo)
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
