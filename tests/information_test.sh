#!/usr/bin/env bash
# --help and --version as the only argument print the usage or the version on
# standard output and exit 0 without a terminal; any other argument list
# starts the shell, which here (no terminal) refuses with status 1.
#   information_test.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Runs the program with no terminal at all: standard input from /dev/null,
# output to files, a terminal type that cannot show a screen.
run() {
  status=0
  TERM=dumb setsid -w "$program" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help: exit status $status"
[ ! -s "$scratch/err" ] || fail "--help wrote to standard error: $(cat "$scratch/err")"
for expected in "Usage: tarnwick" SPACE ENTER ESC MENUFILE.TXT Tarnwick.txt Catalog.txt \
                Author.txt "man tarnwick"; do
  grep -qF "$expected" "$scratch/out" || fail "--help does not say $expected"
done

run --version
[ "$status" -eq 0 ] || fail "--version: exit status $status"
[ "$(cat "$scratch/out")" = "tarnwick $version" ] || fail "--version printed: $(cat "$scratch/out")"

# Not the only argument, or not exactly the option: the shell itself starts.
for arguments in "--help --version" "--version x" "-h" "--Help" "help"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 1 ] && grep -q "^tarnwick: " "$scratch/err" ||
    fail "'$arguments' did not start the shell: exit status $status, $(cat "$scratch/out")"
done

[ "$failures" -eq 0 ] || exit 1
