#!/bin/sh
# Takes the screenshots the AppStream metadata names (menu.png, match.png, setup.png) with the
# game's own screenshot command, in a virtual display and a fresh data folder.
# Usage: take-screenshots.sh LEXIDICE OUTPUT_DIR
set -eu
game=$1
out=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/install-deps)"
data=$(mktemp -d "${TMPDIR:-/tmp}/lexidice-shots.XXXXXX")
trap 'rm -rf "$data"' EXIT INT TERM
mkdir -p "$out"

shoot() { # NAME, then the game's own arguments; the driver commands come on standard input
  name=$1
  shift
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --size 1280x720 --strict \
    --data-dir "$data" --script - "$@" >/dev/null 2>&1 || fail "the game could not take $name"
  [ -s "$out/$name" ] || fail "$out/$name was not written"
  echo "$out/$name"
}

printf '%s\n' '{"wait_for": "menucube", "timeout": 5}' '{"seconds": 3}' \
  "{\"screenshot\": \"$out/menu.png\"}" | shoot menu.png
printf '%s\n' '{"wait_for": "start_btn", "timeout": 5}' '{"seconds": 1}' \
  "{\"screenshot\": \"$out/setup.png\"}" | shoot setup.png --screen Scenes/spmenu
printf '%s\n' '{"wait_for": "enter_btn", "timeout": 10}' '{"seconds": 4}' '{"tap": "c1_1"}' \
  '{"tap": "c1_2"}' '{"frames": 10}' "{\"screenshot\": \"$out/match.png\"}" |
  shoot match.png --match size=5,seed=11,density=0.3
