#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first lines (after a #! line), so
# that a file copied out of the tree still carries it.
# Usage: check_licence_lines.sh <source folder>
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z --cached --others --exclude-standard; }
else
  list() { find . -path './build*' -prune -o -type f -print0 | sed -z 's|^\./||'; }
fi
missing=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.cpp | *.h | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | man/* | debian/rules) ;;
    *) continue ;;
  esac
  [ -f "$file" ] || continue
  head -n 2 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=("$file")
done < <(list)
if [ ${#missing[@]} -ne 0 ]; then
  printf 'FAIL: no SPDX-License-Identifier line at the top of %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "every source file names its licence"
