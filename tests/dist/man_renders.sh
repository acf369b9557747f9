#!/bin/sh
# Renders the manual page as man does and fails on any warning groff or man prints.
# Usage: man_renders.sh MAN PAGE
set -u
man=$1
page=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ='' "$man" --warnings -E UTF-8 -l "$page" 2>&1 >"$out")
status=$?
[ $status -eq 0 ] || { echo "FAIL: man exits with $status: $warnings"; exit 1; }
[ -z "$warnings" ] || { echo "FAIL: warnings while rendering $page:"; echo "$warnings"; exit 1; }
grep -q "lexidice - a word game" "$out" || { echo "FAIL: no NAME section in the rendered page"; exit 1; }
echo "ok"
