#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts every text a user reads into a catalogue template:
#   po/make_pot.sh SOURCE_TREE OUTPUT.pot
# The C++ sources mark their texts with tr() and trNoop(), the page's script
# with tr(); the menu entries and AppStream files give theirs by their format.
# Only file names are kept as locations, so that the template changes only
# when a text does.
set -eu
src=$1
out=$2
cd "$src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find platform game writer quizfile roundbutton tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$tmp/cpp"
common="--from-code=UTF-8 --add-location=file --sort-by-file --add-comments=TRANSLATORS: --package-name=wadeway --msgid-bugs-address=dev@wadeway.invalid"
# shellcheck disable=SC2086
xgettext $common --language=C++ --keyword= --keyword=tr --keyword=trNoop --files-from="$tmp/cpp" -o "$tmp/cpp.pot"
# shellcheck disable=SC2086
xgettext $common --language=JavaScript --keyword= --keyword=tr -o "$tmp/js.pot" platform/web/site/wadeway.js
# shellcheck disable=SC2086
xgettext $common --language=Desktop -o "$tmp/desktop.pot" desktop/*.desktop
# shellcheck disable=SC2086
xgettext $common -o "$tmp/metainfo.pot" desktop/*.metainfo.xml
msgcat --use-first --add-location=file --sort-by-file "$tmp/cpp.pot" "$tmp/js.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" \
  | sed -e '/^"POT-Creation-Date:/d' >"$tmp/all.pot"
# msgcat drops the header's fuzzy mark and charset; the template keeps the usual header.
msgcat --add-location=file --sort-by-file -o "$out" "$tmp/all.pot"
