#!/usr/bin/env bash
# Builds the Debian package from a configured build folder with CPack and
# checks what a teacher's machine would get: the programs, the control library
# where the manifest beside the programs points, every default of data/, the
# menu entries and icons, the licence and changelog, and control fields whose
# dependencies came from the built binaries.
# Usage: check_package.sh <build folder> <source folder> <library folder> <version> [cpack]
set -euo pipefail

build=$1
source=$2
libdir=$3     # the control library's folder, relative to the prefix
version=$4
cpack=${5:-cpack}

work=$build/package-check
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
shopt -s nullglob
debs=("$work"/wadeway_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "FAIL: expected one wadeway_*.deb in $work, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "wadeway_${version}_${arch}.deb" ] || fail "package file is named $(basename "$deb")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = wadeway ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
[ -n "$depends" ] || fail "Depends is empty"
# Computed from the binaries: the C library and every Qt library they link.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libsndfile1; do
  grep -Fxq "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
done

# The file list.
# Lines read "mode owner size date time ./path", and paths may hold spaces.
dpkg-deb --contents "$deb" | sed -E 's|^([^ ]+ +){5}\./|/|' >"$work/contents"
expect() {
  grep -Fxq -- "$1" "$work/contents" || fail "package lacks $1"
}
expect /usr/bin/wadeway
expect /usr/bin/quizscribe
expect /usr/bin/orbkey-designer
expect "/usr/$libdir/libOrbkey.so"
expect "/usr/$libdir/wadeway-components.manifest"
expect /usr/share/applications/wadeway.desktop
expect /usr/share/applications/quizscribe.desktop
expect /usr/share/doc/wadeway/copyright
expect /usr/share/doc/wadeway/changelog.gz
while IFS= read -r -d '' file; do
  expect "/usr/share/wadeway/${file#"$source"/data/}"
done < <(find "$source/data" -type f ! -name CMakeLists.txt -print0)
while IFS= read -r -d '' file; do
  expect "/usr/share/icons/${file#"$source"/desktop/icons/}"
done < <(find "$source/desktop/icons" -type f -print0)
for name in wadeway quizscribe; do
  expect "/usr/share/icons/hicolor/scalable/apps/$name.svg"
  expect "/usr/share/icons/hicolor/48x48/apps/$name.png"
done
outside=$(grep -v -e '^/usr/$' -e '^/usr/bin/' -e '^/usr/lib/' -e '^/usr/share/' -e '/$' "$work/contents" || true)
[ -z "$outside" ] || fail "files outside /usr/bin, /usr/lib and /usr/share: $outside"
! grep -q 'CMakeLists.txt$' "$work/contents" || fail "a CMakeLists.txt was packaged"

# The unpacked tree works as installed: the manifest beside the programs
# names the packaged library, the menu entries are valid and start packaged
# programs, and each icon is drawn at the size its folder says.
root=$work/root
dpkg-deb --extract "$deb" "$root"
for program in wadeway quizscribe orbkey-designer; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
while IFS=$'\t' read -r class progid library; do
  case "$class" in '' | '#'*) continue ;; esac
  [ -f "$root/usr/$libdir/$library" ] || fail "manifest sends $progid to $library, which is not in the package"
done <"$root/usr/$libdir/wadeway-components.manifest"
for entry in "$root"/usr/share/applications/*.desktop; do
  if ! desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || grep -Eq 'error|warning' "$work/validate.log"; then
    fail "$(basename "$entry") is not valid: $(cat "$work/validate.log")"
  fi
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/usr/bin/$exec_program" ] || fail "$(basename "$entry") starts $exec_program, which is not packaged"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$entry"): no icon $icon"
done
for png in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a ${size} PNG: $(file -b "$png")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed on $deb" >&2
  exit 1
fi
echo "package ok: $deb ($(du -h "$deb" | cut -f1)); Depends: $depends"
