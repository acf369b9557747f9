#!/bin/sh
# Runs the game with a crash on purpose, checks the report it leaves, then starts it again
# and checks that the log names the report and, with "names", that the report now names the
# functions of its frames. Usage: crash_twice.sh LEXIDICE DATA_DIR [names|raw]
set -u
bin=$1
data=$2
names=${3:-raw}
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
if [ "$names" = names ]; then
  for want in "backtrace with names:" "crash::crashOnPurpose" "crash_reporter.cpp:" "runGame"; do
    sed -n '/^backtrace with names:/,/^$/p' "$report" | grep -qF "$want" ||
      { cat "$report"; fail "the named backtrace lacks '$want'"; }
  done
  # A third start leaves the names as they are.
  echo '{"log": true}' | "$bin" --headless --data-dir "$data" --script - >/dev/null 2>&1
  [ "$(grep -c '^backtrace with names:' "$report")" -eq 1 ] || fail "the names were added twice"
fi
echo "ok: $report"
