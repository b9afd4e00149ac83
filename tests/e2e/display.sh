# Sourced by the end-to-end tests: a working folder (WORK) removed at exit
# with the program (ORVEX_PID) and the display, a virtual X display of our
# own (DISPLAY), settings and runtime folders inside WORK, and the waits the
# tests share. fail prints the program's output and ends the test.

WORK=$(mktemp -d)
XVFB_PID=""
ORVEX_PID=""
cleanup() {
    [ -n "$ORVEX_PID" ] && kill "$ORVEX_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$WORK/orvex.log" ] && cat "$WORK/orvex.log"; exit 1; }

# Xvfb writes the number of the display it took once it is ready.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
i=0
while [ ! -s "$WORK/display" ]; do
    i=$((i + 1)); [ $i -gt 200 ] && fail "Xvfb did not start"
    sleep 0.05
done
export DISPLAY=":$(cat "$WORK/display")"

export XDG_CONFIG_HOME="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# Waits (at most 20 s) for a shown window with exactly this name; prints its id.
wait_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# Waits (at most 20 s) until no shown window has this name.
wait_gone() {
    i=0
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -gt 400 ] && return 1
        sleep 0.05
    done
}
# Waits (at most 20 s) until the command succeeds.
wait_until() {
    i=0
    until "$@"; do
        i=$((i + 1)); [ $i -gt 400 ] && return 1
        sleep 0.05
    done
}
# Waits (at most 30 s) until the program (ORVEX_PID) has used no CPU for
# 0.6 s: the page it opens once the about window has closed is shown then,
# also on a slow machine or in the sanitizer build.
wait_idle() {
    last=""
    still=0
    i=0
    while [ $still -lt 3 ]; do
        i=$((i + 1)); [ $i -gt 150 ] && return 1
        now=$(awk '{ print $14 + $15 }' "/proc/$ORVEX_PID/stat" 2>/dev/null) || return 1
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
        last=$now
        sleep 0.2
    done
}
