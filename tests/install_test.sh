#!/usr/bin/env bash
# Installs the build stripped into a temporary prefix and checks what lands
# there: the program without its symbol table, its man page compressed as
# Debian keeps it, the changelog and copyright, and the sample disk; the
# program refuses a terminal that cannot show a full screen (or is not there)
# with exit status 1.
#   install_test.sh BUILD_DIRECTORY SOURCE_DIRECTORY
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for file in bin/tarnwick share/man/man1/tarnwick.1.gz share/doc/tarnwick/changelog.gz \
            share/doc/tarnwick/copyright share/tarnwick/demo/MENUFILE.TXT \
            share/tarnwick/demo/Tarnwick.txt share/tarnwick/demo/Catalog.txt \
            share/tarnwick/demo/Author.txt share/tarnwick/demo/HELLO.EXE; do
  [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$prefix/share/tarnwick/demo/HELLO.EXE" ] || { echo "HELLO.EXE is not executable"; exit 1; }
if readelf -S "$prefix/bin/tarnwick" | grep -q '\.symtab'; then
  echo "the installed program is not stripped"
  exit 1
fi
cmp -s <(gzip -dc "$prefix/share/man/man1/tarnwick.1.gz") "$source/docs/tarnwick.1" ||
  { echo "the installed man page is not docs/tarnwick.1"; exit 1; }
# Compressed with -9n: no name and no time stored.
[ "$(od -An -tx1 -j4 -N4 "$prefix/share/man/man1/tarnwick.1.gz" | tr -d ' ')" = 00000000 ] ||
  { echo "the man page's gzip header holds a time"; exit 1; }
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$prefix/share/man/man1/tarnwick.1.gz" 2>/dev/null | grep -q "EXIT STATUS" ||
    { echo "the man page does not render"; exit 1; }
fi
status=0
TERM=dumb "$prefix/bin/tarnwick" </dev/null >/dev/null 2>"$prefix/err" || status=$?
[ "$status" -eq 1 ] || { echo "TERM=dumb: exit status $status, expected 1"; exit 1; }
grep -q "^tarnwick: " "$prefix/err" || { echo "TERM=dumb: no message"; cat "$prefix/err"; exit 1; }
echo "install: 1 passed, 0 failed"
