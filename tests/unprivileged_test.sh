#!/usr/bin/env bash
# Runs the named tests of a test binary as the unprivileged user nobody
# (uid and gid 65534) when the tests run as root, who reads every file and so
# cannot see an access error; as any other user they run as that user. Every
# named test must run and pass: none may skip, and a name that matches no
# test fails. The binary runs from a copy in a folder that user may read.
#   unprivileged_test.sh BINARY SUITE.TEST[:SUITE.TEST...]
set -euo pipefail
binary=$1
filter=$2
IFS=: read -r -a wanted <<<"$filter"

scratch=$(mktemp -d /tmp/tarnwick-unprivileged-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp "$binary" "$scratch/tests"
chmod 755 "$scratch" "$scratch/tests"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  install -d -o 65534 -g 65534 "$scratch/tmp"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  mkdir "$scratch/tmp"
fi

status=0
output=$(cd "$scratch" && "${as_user[@]}" env TMPDIR="$scratch/tmp" "$scratch/tests" \
  --gtest_filter="$filter" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
  echo "a test skipped as uid $("${as_user[@]}" id -u)"
  exit 1
fi
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' <<<"$output")
if [ "${passed:-0}" -ne "${#wanted[@]}" ]; then
  echo "${passed:-0} tests passed, ${#wanted[@]} named: ${filter}"
  exit 1
fi
