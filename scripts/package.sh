#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with dpkg-buildpackage (hardened by dpkg-buildflags,
# time stamps from debian/changelog) from the tracked files of this tree as
# they are now, in a folder of its own:
#   scripts/package.sh [folder]      (default build-pkg)
# leaves folder/wadeway_<version>_<arch>.deb; install it with
#   apt install ./build-pkg/wadeway_<version>_<arch>.deb
# and the static web site, both programs in the browser, as
# folder/wadeway-web-<version>.zip (built with Debian's emscripten, the help
# unpacked by the native help_site; file times and order fixed, so the same
# tree gives the same zip). Unzip it into any web server's folder; it needs
# .wasm sent as application/wasm, and https (or localhost) for its service
# worker, which keeps the site for use offline.
# With WADEWAY_PACKAGE_SITE naming the site of a browser build of this same
# tree (build-web/site, as scripts/test.sh does), that site is zipped instead
# of being built a second time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package web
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

# The web site, from the same tree: the native help_site first (no Qt needed),
# then the browser build of both programs without its tests.
export NODE_PATH=/usr/share/nodejs
web_log="$out/web-build.log"
zip="$out/wadeway-web-$version.zip"
rm -rf "$out/web-host" "$out/web" "$zip"
site=${WADEWAY_PACKAGE_SITE:-}
if [ -n "$site" ]; then
  [ -f "$site/sw.js" ] || {
    echo "WADEWAY_PACKAGE_SITE=$site holds no built site (no sw.js)" >&2
    exit 1
  }
else
  {
    cmake -S "$tree" -B "$out/web-host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DWADEWAY_BUILD_QT=OFF -DWADEWAY_BUILD_TESTS=OFF -DWADEWAY_DEV_TOOLS=OFF &&
      cmake --build "$out/web-host" --target help_site &&
      cmake -S "$tree" -B "$out/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DWADEWAY_BUILD_QT=OFF -DWADEWAY_BUILD_TESTS=OFF \
        -DWADEWAY_HELP_SITE_TOOL="$out/web-host/bin/help_site" &&
      cmake --build "$out/web" --target wadeway_site_worker
  } >"$web_log" 2>&1 || {
    tail -40 "$web_log" >&2
    echo "The web site could not be built; the whole log is in $web_log" >&2
    exit 1
  }
  site=$out/web/site
fi
# Every file stamped with the changelog's time, with the same modes, stored
# in byte order without owners or extra time fields, under a folder named
# for the version.
stamp=$(dpkg-parsechangelog -S Timestamp)
staging="$out/web/zip"
rm -rf "$staging"
mkdir -p "$staging"
cp -r "$site" "$staging/wadeway-web-$version"
find "$staging" -type d -exec chmod 755 {} +
find "$staging" -type f -exec chmod 644 {} +
find "$staging" -exec touch -h -d "@$stamp" {} +
(cd "$staging" && find "wadeway-web-$version" -type f | LC_ALL=C sort |
  TZ=UTC zip -q -X -9 -@ "$zip")

echo "Package: $deb"
echo "Install it with: apt install $deb   (as root, or with sudo)"
echo "Web site: $zip"
echo "  Unzip it into a web server's folder and open index.html over https (or http://localhost):"
echo "  the server must send .wasm as application/wasm; the service worker needs https or localhost."
