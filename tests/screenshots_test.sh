#!/usr/bin/env bash
# Draws the README's screenshots again from the program as it is built and
# fails unless each shows what the committed one in docs/screenshots/ shows.
# The file reader's listing holds what differs from machine to machine: the
# temporary disk's path, the order in which the host lists the directory and
# the bytes free. There the path is left out, the entries are compared as a
# set of words and the figure of the bytes free is left out; every other
# glyph, colour and position is compared exactly.
#   screenshots_test.sh SCREENSHOTS_TOOL SOURCE_DIRECTORY
set -euo pipefail
tool=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" "$source/demo" "$scratch" >/dev/null

# The listing's rows in the picture (y of their text): the path (row 3), the
# entries (rows 4 and 5) and the bytes free (row 6).
steady_listing() {
  awk '
    function content(line) { sub(/^<text[^>]*>/, "", line); sub(/<\/text>$/, "", line); return line }
    / y="53"/ && /^<text/ { print "path"; next }
    (/ y="72"/ || / y="91"/) && /^<text/ {
      n = split(content($0), words, / +/)
      for (i = 1; i <= n; i++) if (words[i] != "") print "entry " words[i]
      next
    }
    / y="110"/ && /^<text/ { line = content($0); gsub(/[0-9]+/, "N", line); print "free " line; next }
    { print }
  ' "$1" | sort
}

failures=0
for picture in colour-question main-menu document-viewer file-reader; do
  committed=$source/docs/screenshots/$picture.svg
  drawn=$scratch/$picture.svg
  if [ "$picture" = file-reader ]; then
    steady_listing "$committed" >"$scratch/committed"
    steady_listing "$drawn" >"$scratch/drawn"
    committed=$scratch/committed
    drawn=$scratch/drawn
  fi
  if ! cmp -s "$committed" "$drawn"; then
    echo "FAILED: docs/screenshots/$picture.svg no longer shows the program as it is"
    diff "$committed" "$drawn" | head -n 20 || true
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  echo "scripts/screenshots draws them again"
  exit 1
fi
echo "the screenshots in docs/screenshots show the program as it is"
