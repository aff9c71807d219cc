#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue template holds every text the sources mark for translation,
# as it stands in them now, and every catalogue of po/ translates all of it,
# with nothing left fuzzy:
#   tests/po/check_catalogues.sh SOURCE_TREE
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

"$source/po/make_pot.sh" "$source" "$work/fresh.pot"
if ! diff -u "$source/po/wadeway.pot" "$work/fresh.pot" >"$work/pot.diff"; then
  fail "po/wadeway.pot is not what the sources mark now (cmake --build <build> --target wadeway_po_update, then translate):"
  cat "$work/pot.diff" >&2
fi

while read -r language; do
  case $language in "" | "#"*) continue ;; esac
  po=$source/po/$language.po
  [ -f "$po" ] || { fail "po/LINGUAS names $language, but po/$language.po is missing"; continue; }
  msgcmp "$po" "$source/po/wadeway.pot" 2>"$work/cmp.log" || fail "po/$language.po lacks texts: $(cat "$work/cmp.log")"
  msgfmt --check --statistics -o /dev/null "$po" 2>"$work/stats.log" || fail "po/$language.po: $(cat "$work/stats.log")"
  if grep -Eq 'fuzzy|untranslated' "$work/stats.log"; then
    fail "po/$language.po is not complete: $(cat "$work/stats.log")"
  fi
  if [ -n "$(msgattrib --only-obsolete "$po")" ]; then
    fail "po/$language.po keeps texts the sources no longer have"
  fi
done <"$source/po/LINGUAS"

exit "$failed"
