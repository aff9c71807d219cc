#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with dpkg-buildpackage (hardened by dpkg-buildflags,
# time stamps from debian/changelog) from the tracked files of this tree as
# they are now, in a folder of its own:
#   scripts/package.sh [folder]      (default build-pkg)
# leaves folder/wadeway_<version>_<arch>.deb; install it with
#   apt install ./build-pkg/wadeway_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
out=$(realpath -m "${1:-build-pkg}")
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
tree="$out/wadeway-$version"
rm -rf "$tree" "$out"/wadeway_"$version"* "$out"/wadeway-dbgsym_"$version"*
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -b -uc -us --no-sign >"$out/build.log" 2>&1) || {
  tail -40 "$out/build.log" >&2
  echo "The package could not be built; the whole log is in $out/build.log" >&2
  exit 1
}
deb="$out/wadeway_${version}_${arch}.deb"
echo "Package: $deb"
echo "Install it with: apt install $deb   (as root, or with sudo)"
