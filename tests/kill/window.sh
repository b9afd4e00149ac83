# The window helper of the kill-test scripts, sourced by them.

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
