#!/bin/sh
# Runs the game with a crash on purpose, checks the report it leaves, then starts it again
# and checks that the log names the report. Usage: crash_twice.sh LEXIDICE DATA_DIR
set -u
bin=$1
data=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$data" && mkdir -p "$data" || fail "cannot make $data"

"$bin" --headless --data-dir "$data" --crash-test segv 2>"$data/stderr.txt"
rc=$?
[ "$rc" -eq 139 ] || fail "expected death by SIGSEGV (exit 139), got $rc"
report=$(ls "$data"/crashes/crash-*.txt 2>/dev/null | head -n 1)
[ -n "$report" ] || fail "no report in $data/crashes"
for want in "signal: 11 (SIGSEGV)" "version: " "backtrace:" "main" \
            "last log lines:" "Crashing on purpose: segv" "starting; data folder"; do
  grep -qF "$want" "$report" || { cat "$report"; fail "the report lacks '$want'"; }
done

out=$(echo '{"log": true}' | "$bin" --headless --data-dir "$data" --script - 2>/dev/null)
echo "$out" | grep -qF "Crash report from an earlier run: $(basename "$report")" ||
  fail "the next start does not log the report: $out"
echo "ok: $report"
