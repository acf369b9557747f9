#!/bin/sh
# The records file a finished match leaves is an ordinary SQLite file, one row per field:
# plays the same timed field twice with the real binary (keeping the first record when asked)
# and reads the file with the SQLite shell.
set -eu
game=$1 shell=$2 data=$3
rm -rf "$data"
match=size=4,density=0.15,seed=9,name=bob,minutes=0.05,errors=2
printf '%s\n' '{"seconds": 12}' | "$game" --headless --strict --data-dir "$data" --match "$match" --script - >/dev/null
printf '%s\n' '{"seconds": 5}' '{"click": "save_no_btn"}' '{"seconds": 6}' |
  "$game" --headless --strict --data-dir "$data" --match "$match" --script - >/dev/null
rows=$("$shell" "$data/A18BF316D640CFF45AAE1FDA11CC52B8" \
  "select count(*), nm, sz, coe, elm, rul, cpp, pcn, tlm, lng, wst, dir, est, length(cs) from matches")
echo "$rows"
[ "$rows" = "1|BOB|4|0|2|DEFAULT|1|1|0|eng|0|15|0|32" ]
