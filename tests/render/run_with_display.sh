#!/bin/sh
# Runs a test program that needs a display: directly when one is set, under a
# virtual X server (xvfb-run) when that is installed, else as it is (its tests
# then skip themselves).
if [ -z "$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1920x1920x24" "$@"
fi
exec "$@"
