#!/usr/bin/env bash
# Installs what is missing, makes a release build for /usr, and packs it into
# a Debian package in build-pkg/ (install it with: apt install ./build-pkg/wadeway_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset package
cmake --build --preset package -j "$(nproc)"
rm -f build-pkg/wadeway_*.deb
(cd build-pkg && cpack)
deb=$(ls build-pkg/wadeway_*.deb)
echo
echo "Package: $deb"
echo "Install it with: apt install ./$deb   (as root, or with sudo)"
