#!/bin/sh
# The manual page and README's command-line table name exactly the long options --help lists,
# so neither drifts from the game.
# Usage: options_agree.sh LEXIDICE MANPAGE README
set -u
game=$1
page=$2
readme=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
long_options() { grep -o -- '--[a-z][a-z-]*' | sed 's/-$//' | sort -u; }

ASAN_OPTIONS=detect_leaks=0 "$game" --help >"$work/help.txt" || { echo "FAIL: --help"; exit 1; }
long_options <"$work/help.txt" >"$work/help"
# The option items of OPTIONS only; groff writes a minus as \-.
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep '^\.B' | sed 's/\\-/-/g' |
  long_options >"$work/man"
# The table under "## Command line", one row a flag or a few.
sed -n '/^## Command line/,/^## /p' "$readme" | grep '^| `' | cut -d'|' -f2 | long_options \
  >"$work/readme"

status=0
for source in man readme; do
  if ! diff -u --label help "$work/help" --label "$source" "$work/$source"; then
    echo "FAIL: the options of $source differ from --help (lines with - are missing there)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ok: $(wc -l <"$work/help") options agree"
exit $status
