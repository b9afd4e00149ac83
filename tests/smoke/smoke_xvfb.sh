#!/bin/sh
# Starts the real program on a virtual X display and waits for its main
# window to be mapped. Exit 77 (skipped) when no virtual display is at hand.
set -u
ORVEX="$1"
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77

CONFIG=$(mktemp -d)
trap 'rm -rf "$CONFIG"' EXIT

XDG_CONFIG_HOME="$CONFIG" QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$0" &
    pid=$!
    if ! timeout 20 xdotool search --sync --onlyvisible --name "^Orvex$" >/dev/null; then
        echo "the main window did not appear"; kill $pid; exit 1
    fi
    kill -0 $pid || { echo "orvex exited"; exit 1; }
    kill $pid; wait $pid 2>/dev/null
    exit 0
' "$ORVEX"
