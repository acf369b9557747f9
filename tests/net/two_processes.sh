#!/usr/bin/env bash
# A host and a client as two processes on 127.0.0.1 reach the match screen by their scripts.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# A free loopback port: bound and let go by the kernel's choice.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
wait_match='{"wait_for": "Cmgr", "timeout": 60}'
printf '%s\n' "$wait_match" '{"scene": true}' >"$work/host.txt"
printf '%s\n' "$wait_match" '{"scene": true}' >"$work/join.txt"
"$game" --headless --strict --data-dir "$work/h" --script "$work/host.txt" \
  --lobby "host,port=$port,players=2,size=4,minutes=25,ready" >"$work/host.out" 2>"$work/host.err" &
host=$!
sleep 1
"$game" --headless --strict --data-dir "$work/j" --script "$work/join.txt" \
  --lobby "join=127.0.0.1:$port,name=BOB,ready" >"$work/join.out" 2>"$work/join.err" &
join=$!
status=0
wait $host || status=$?
wait $join || status=$?
for side in host join; do
  if ! grep -q '"screen":"Scenes/wcube"' "$work/$side.out"; then
    echo "$side did not reach the match screen:"; cat "$work/$side.out"; tail -20 "$work/$side.err"
    status=1
  fi
done
exit $status
