#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts every text a user reads into a catalogue template:
#   po/make_pot.sh SOURCE_TREE OUTPUT.pot
# The C++ sources mark their texts with tr() and trNoop(), the page's modules
# with tr(); the menu entries and AppStream files give theirs by their format.
# Only file names are kept as locations, so that the template changes only
# when a text does.
set -eu
src=$1
out=$2
cd "$src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The programs' messages break their lines with CR LF, as their message boxes
# take them; xgettext's advice against "\r" is for other programs.
quiet() {
  "$@" 2>"$tmp/warnings" || { cat "$tmp/warnings" >&2; return 1; }
  grep -v "should not contain the '\\\\r' escape sequence" "$tmp/warnings" >&2 || true
}
find platform game writer quizfile roundbutton tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$tmp/cpp"
common="--from-code=UTF-8 --add-location=file --sort-by-file --add-comments=TRANSLATORS: --package-name=wadeway --msgid-bugs-address=dev@wadeway.invalid"
# shellcheck disable=SC2086
quiet xgettext $common --language=C++ --keyword= --keyword=tr --keyword=trNoop --files-from="$tmp/cpp" -o "$tmp/cpp.pot"
# shellcheck disable=SC2086
quiet xgettext $common --language=JavaScript --keyword= --keyword=tr -o "$tmp/js.pot" platform/web/site/page/*.js platform/web/site/offline.js platform/web/site/kept_files.js platform/web/site/second_window.js
# The pages' static texts are the elements marked data-tr; they are handed to
# xgettext as calls of tr() under their own file names.
for page in platform/web/site/index.html platform/web/site/game.html platform/web/site/writer.html platform/web/site/second_window.html; do
  mkdir -p "$tmp/html/$(dirname "$page")"
  perl -0777 -ne 'while (/<[^>]*\bdata-tr\b[^>]*>([^<]*)</g) { my $t = $1; $t =~ s/(["\\])/\\$1/g; print "tr(\"$t\");\n"; }' \
    "$page" >"$tmp/html/$page"
done
# shellcheck disable=SC2086
quiet xgettext $common --language=JavaScript --keyword= --keyword=tr -D "$tmp/html" -o "$tmp/html.pot" \
  platform/web/site/index.html platform/web/site/game.html platform/web/site/writer.html platform/web/site/second_window.html
# shellcheck disable=SC2086
quiet xgettext $common --language=Desktop -o "$tmp/desktop.pot" desktop/*.desktop
# shellcheck disable=SC2086
quiet xgettext $common -o "$tmp/metainfo.pot" desktop/*.metainfo.xml
# One template, without its creation time, so that it changes only when a text does.
quiet msgcat --add-location=file --sort-by-file -o "$tmp/all.pot" \
  "$tmp/cpp.pot" "$tmp/js.pot" "$tmp/html.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot"
sed -e '/^"POT-Creation-Date:/d' "$tmp/all.pot" >"$out"
