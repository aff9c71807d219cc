#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and the web site's zip twice from this tree, in
# two different folders, and checks that the two of each are the same byte
# for byte. On a difference it names the files inside that differ.
# Usage: tests/package/check_reproducible.sh [work folder]
set -euo pipefail
source=$(realpath "$(dirname "$0")/../..")
work=$(realpath -m "${1:-$(mktemp -d)}")
version=$(cd "$source" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb=wadeway_${version}_${arch}.deb

for build in first second-folder; do
  "$source/scripts/package.sh" "$work/$build" >/dev/null
done
zip=wadeway-web-$version.zip
if ! cmp -s "$work/first/$zip" "$work/second-folder/$zip"; then
  echo "FAIL: the two builds of $zip differ" >&2
  diff <(unzip -v "$work/first/$zip") <(unzip -v "$work/second-folder/$zip") >&2 || true
  exit 1
fi
if cmp -s "$work/first/$deb" "$work/second-folder/$deb"; then
  echo "reproducible: $deb ($(sha256sum <"$work/first/$deb" | cut -c1-16)) and $zip built twice in $work"
  exit 0
fi
echo "FAIL: the two builds of $deb differ" >&2
for build in first second-folder; do
  mkdir -p "$work/$build/unpacked"
  dpkg-deb -R "$work/$build/$deb" "$work/$build/unpacked"
done
diff -r "$work/first/unpacked" "$work/second-folder/unpacked" >&2 || true
exit 1
