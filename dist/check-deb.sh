#!/bin/sh
# Checks the Debian package as a player gets it: lintian finds no error, the package carries the
# version the game reports, and the game unpacked from it (never installed) plays a seeded match
# to its first verdict with the assets and the dictionary it carries.
# Usage: check-deb.sh PACKAGE_DIR VERSION
set -eu
dir=$1
version=$2
here=$(dirname "$0")
fail() { echo "FAIL: $*"; exit 1; }

set -- "$dir"/lexidice_"$version"_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single package lexidice_${version}_*.deb in $dir (make deb)"
deb=$1
echo "Package: $deb"

# Warnings are shown and stay in the output; an error fails.
lintian --fail-on error --info --tag-display-limit 0 "$deb" || fail "lintian reports an error"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libsdl2*) ;; *) fail "Depends does not name the libraries the game links" ;; esac

root=$(mktemp -d "${TMPDIR:-/tmp}/lexidice-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT INT TERM
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/lexidice
[ -x "$game" ] || fail "the package has no usr/games/lexidice"
reported=$("$game" --version)
case "$reported" in "lexidice $version"|"lexidice $version (commit "*")") ;;
  *) fail "the unpacked game reports '$reported', the package $version" ;; esac

# Headless, in its own data folder, from the unpacked tree only: the dictionary it installs
# into the data folder comes from the package, and the field is made from it.
mkdir "$root/data"
out=$("$game" --headless --strict --match size=3,seed=7 --data-dir "$root/data" \
        --script "$here/first-verdict.jsonl" 2>&1) || fail "the unpacked game failed: $out"
echo "$out" | grep -q '\[error\]' && fail "the unpacked game logged an error: $out"
echo "$out" | grep -qF "Installed $root/data/mwnn.dat" || fail "no dictionary from the package: $out"
echo "$out" | grep -q '"text":"Field ready: [1-9][0-9]* words' || fail "no field was made: $out"
verdict=$(echo "$out" | grep -o '"text":"Verdict [0-9]*"' | head -n 1)
[ -n "$verdict" ] || fail "the match gave no verdict: $out"
# Without the package's copy of the match screen the match cannot start, though the source tree
# the game was built from still has it: the game reads the assets it was unpacked with.
rm "$root/usr/share/lexidice/assets/screens/wcube.json"
rm -rf "$root/data"
mkdir "$root/data"
"$game" --headless --strict --match size=3,seed=7 --data-dir "$root/data" \
  --script "$here/first-verdict.jsonl" >/dev/null 2>&1 &&
  fail "the unpacked game found its match screen outside the package"
echo "The unpacked game played to its first verdict (${verdict#*:})"
