#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this source tree (scripts/package.sh) and
# checks what a teacher's machine would get: the commands, the control library
# beside its manifest, every default of data/, the menu entries, icons,
# AppStream metadata and manual pages, control fields whose dependencies came
# from the built binaries, hardened binaries without a path of the build
# machine in them, and a package that lintian and appstreamcli pass without
# an error or a warning.
# Usage: check_package.sh <source folder> <work folder> <library folder> <version>
set -euo pipefail

source=$(realpath "$1")
work=$(realpath -m "$2")
libdir=$3 # the control library's folder, relative to the prefix
version=$4

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$source/scripts/package.sh" "$work"
arch=$(dpkg --print-architecture)
deb=$work/wadeway_${version}_${arch}.deb
[ -f "$deb" ] || {
  echo "FAIL: no $deb" >&2
  exit 1
}

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = wadeway ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# Computed from the binaries: the C library and every Qt library they link;
# and the screen plugins, without which no window opens.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libsndfile1 qt6-qpa-plugins; do
  grep -Fxq "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
done

# The file list. Lines read "mode owner size date time ./path", and paths may hold spaces.
contents=$work/contents
dpkg-deb --contents "$deb" | sed -E 's|^([^ ]+ +){5}\./|/|' >"$contents"
expect() {
  grep -Fxq -- "$1" "$contents" || fail "package lacks $1"
}
for command in wadeway quizscribe orbkey-designer; do
  expect "/usr/bin/$command"
  expect "/usr/share/applications/$command.desktop"
  expect "/usr/share/metainfo/$command.metainfo.xml"
done
expect "/usr/$libdir/libOrbkey.so"
# Every catalogue in po/, compiled, where the programs look for it.
while read -r language; do
  case $language in ""|"#"*) continue ;; esac
  expect "/usr/share/locale/$language/LC_MESSAGES/wadeway.mo"
done <"$source/po/LINGUAS"
expect "/usr/$libdir/wadeway-components.manifest"
expect /usr/share/man/man6/wadeway.6.gz
expect /usr/share/man/man1/quizscribe.1.gz
expect /usr/share/man/man1/orbkey-designer.1.gz
expect /usr/share/doc/wadeway/copyright
expect /usr/share/doc/wadeway/changelog.gz
while IFS= read -r -d '' file; do
  expect "/usr/share/wadeway/${file#"$source"/data/}"
done < <(find "$source/data" -type f ! -name CMakeLists.txt -print0)
while IFS= read -r -d '' file; do
  expect "/usr/share/icons/${file#"$source"/desktop/icons/}"
done < <(find "$source/desktop/icons" -type f -print0)
outside=$(grep -v -e '^/usr/$' -e '^/usr/bin/' -e '^/usr/lib/' -e '^/usr/share/' -e '/$' "$contents" || true)
[ -z "$outside" ] || fail "files outside /usr/bin, /usr/lib and /usr/share: $outside"
! grep -q 'CMakeLists.txt$' "$contents" || fail "a CMakeLists.txt was packaged"
bin_extra=$(grep '^/usr/bin/.' "$contents" | grep -v -x -e /usr/bin/wadeway -e /usr/bin/quizscribe -e /usr/bin/orbkey-designer || true)
[ -z "$bin_extra" ] || fail "/usr/bin holds more than the three commands: $bin_extra"

# The unpacked tree works as installed: the manifest beside the library
# names it, the menu entries are valid and start packaged programs, and each
# icon is drawn at the size its folder says.
root=$work/root
rm -rf "$root"
dpkg-deb --extract "$deb" "$root"
while IFS=$'\t' read -r class progid library; do
  case "$class" in '' | '#'*) continue ;; esac
  [ -f "$root/usr/$libdir/$library" ] || fail "manifest sends $progid to $library, which is not beside it"
done <"$root/usr/$libdir/wadeway-components.manifest"
for entry in "$root"/usr/share/applications/*.desktop; do
  if ! desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || grep -Eq 'error|warning' "$work/validate.log"; then
    fail "$(basename "$entry") is not valid: $(cat "$work/validate.log")"
  fi
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/usr/bin/$exec_program" ] || fail "$(basename "$entry") starts $exec_program, which is not packaged"
  # The menu entry speaks every language of po/.
  while read -r language; do
    case $language in ""|"#"*) continue ;; esac
    grep -q "^Comment\[$language\]=" "$entry" || fail "$(basename "$entry") has no Comment in $language"
  done <"$source/po/LINGUAS"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$entry"): no icon $icon"
done
for png in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a ${size} PNG: $(file -b "$png")"
done

# AppStream: valid without a warning (infos are advice); each names its
# menu entry and its command.
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  if ! appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.log" 2>&1 ||
    grep -Eq '^[EW]:' "$work/appstream.log"; then
    fail "$(basename "$metainfo"): $(cat "$work/appstream.log")"
  fi
  name=$(basename "$metainfo" .metainfo.xml)
  grep -q "<launchable type=\"desktop-id\">$name.desktop</launchable>" "$metainfo" ||
    fail "$(basename "$metainfo") does not launch $name.desktop"
  grep -q "<binary>$name</binary>" "$metainfo" || fail "$(basename "$metainfo") does not provide $name"
done

# Hardened binaries: position independent, relocations read-only and bound
# at once, stack protector and fortified functions.
for binary in "$root"/usr/bin/* "$root/usr/$libdir/libOrbkey.so"; do
  name=${binary#"$root"}
  headers=$(readelf -W --file-header --program-headers --dynamic "$binary")
  grep -q 'Type: *DYN' <<<"$headers" || fail "$name is not position independent"
  grep -q 'GNU_RELRO' <<<"$headers" || fail "$name has no read-only relocations"
  grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$headers" || fail "$name is not bound at once"
  symbols=$(readelf -W --dyn-syms "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
done
fortified=$(for b in "$root"/usr/bin/*; do readelf -W --dyn-syms "$b"; done | grep -c '__[a-z_]*_chk@' || true)
[ "$fortified" -gt 0 ] || fail "no fortified function in the programs"

# No path of the build machine in anything installed.
tree=$work/wadeway-$version
for path in "$tree" "$source"; do
  leaked=$(grep -rlaF -- "$path" "$root" || true)
  [ -z "$leaked" ] || fail "the build path $path is in: $leaked"
done

# lintian: no error and no warning (informational tags are advice).
if ! lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian: $(cat "$work/lintian.log")"
fi

# The web site's zip: one folder holding both programs, the pages, the
# worker with its list, the manifest and the help; nothing of the build
# machine's paths, every file with the changelog's time.
zip=$work/wadeway-web-$version.zip
if [ ! -f "$zip" ]; then
  fail "no $zip"
else
  listing=$(unzip -Z1 "$zip")
  for want in index.html game.html writer.html sw.js manifest.webmanifest Wadeway.js Wadeway.wasm \
    Quizscribe.js Quizscribe.wasm icons/wadeway-512.png help/contents.json data/files.json; do
    grep -qxF "wadeway-web-$version/$want" <<<"$listing" || fail "the site's zip lacks $want"
  done
  outside=$(grep -v "^wadeway-web-$version/" <<<"$listing" || true)
  [ -z "$outside" ] || fail "the site's zip holds files outside its folder: $outside"
  unzip -p "$zip" "wadeway-web-$version/sw.js" | grep -q "const SITE_VERSION = '$version-" ||
    fail "the site's worker does not carry the version $version"
  for path in "$tree" "$source"; do
    unzip -p "$zip" | grep -qaF -- "$path" && fail "the build path $path is in the site's zip"
  done
  # (a zip keeps a time to two seconds: the minute is compared)
  stamp=$(cd "$source" && TZ=UTC date -d "@$(dpkg-parsechangelog -S Timestamp)" '+%Y%m%d.%H%M')
  times=$(TZ=UTC unzip -Z -T "$zip" | awk '/^[-d]/ { print substr($7, 1, 13) }' | sort -u)
  [ "$times" = "$stamp" ] || fail "the site's zip holds other times than $stamp: $times"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed on $deb" >&2
  exit 1
fi
echo "package ok: $deb ($(du -h "$deb" | cut -f1)); Depends: $depends"
