# The helpers of the kill-test scripts, sourced by them.

# Waits up to 20 s for a visible window with this title while the editor
# ($pid) lives, and prints its id.
window() {
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || return 1
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep . && return 0
        sleep 0.1
    done
    return 1
}

# Starts the command given ("$@", the editor perhaps under strace), waits for
# its window, types letters with a save after each, and kills the editor at
# a random moment between 0.2 and 1.7 seconds into the typing; sets $pid,
# which is gone again when this returns.
type_and_kill() {
    "$@" 2>/dev/null &
    pid=$!
    wid=$(window "^Orvex$")
    window "^About Orvex$" >/dev/null && xdotool key Escape
    sleep 0.3
    [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
    ( while :; do xdotool type --delay 1 Q; xdotool key ctrl+s; sleep 0.01; done ) &
    typist=$!
    sleep "$(awk -v r="$RANDOM" "BEGIN { printf \"%.3f\", 0.2 + (r % 1500) / 1000 }")"
    editor=$(pgrep -P "$pid" -x orvex || echo "$pid")
    kill -KILL "$editor" 2>/dev/null
    [ "$editor" != "$pid" ] && { sleep 0.1; kill -KILL "$pid" 2>/dev/null; }
    kill "$typist"; wait "$typist" 2>/dev/null
    wait "$pid" 2>/dev/null
}
