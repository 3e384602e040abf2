#!/usr/bin/env bash
# Runs a command under an X server of its own, so tests that open windows or send input never
# share a display. TEST_SCREEN sets the screen (default 800x600x24).
set -u
for arg in "$@"; do
    [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
if ! command -v Xvfb >/dev/null; then
    echo "with_display: Xvfb is not installed" >&2
    exit 1
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 "${TEST_SCREEN:-800x600x24}" -nolisten tcp -noreset 5>"$fifo" \
    >/dev/null 2>&1 &
xpid=$!
read -r -t 20 num <"$fifo"
rm -f "$fifo"
if [ -z "${num:-}" ]; then
    echo "with_display: Xvfb did not start" >&2
    kill "$xpid" 2>/dev/null
    exit 1
fi
export DISPLAY=":$num"
"$@"
rc=$?
# The server can miss a TERM that comes as it goes to sleep, and then never exits: after a few
# seconds it is killed outright, so a passed test is never held up by its display.
kill "$xpid" 2>/dev/null
for _ in $(seq 50); do
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
exit $rc
