#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the
# program, its man page and the sample disk; the program refuses a terminal
# that cannot show a full screen (or is not there) with exit status 1.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tarnwick share/man/man1/tarnwick.1 share/tarnwick/demo/MENUFILE.TXT \
            share/tarnwick/demo/Tarnwick.txt share/tarnwick/demo/Catalog.txt \
            share/tarnwick/demo/Author.txt share/tarnwick/demo/HELLO.EXE; do
  [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
[ -x "$prefix/share/tarnwick/demo/HELLO.EXE" ] || { echo "HELLO.EXE is not executable"; exit 1; }
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$prefix/share/man/man1/tarnwick.1" 2>/dev/null | grep -q "EXIT STATUS" ||
    { echo "the man page does not render"; exit 1; }
fi
status=0
TERM=dumb "$prefix/bin/tarnwick" </dev/null >/dev/null 2>"$prefix/err" || status=$?
[ "$status" -eq 1 ] || { echo "TERM=dumb: exit status $status, expected 1"; exit 1; }
grep -q "^tarnwick: " "$prefix/err" || { echo "TERM=dumb: no message"; cat "$prefix/err"; exit 1; }
echo "install: 1 passed, 0 failed"
