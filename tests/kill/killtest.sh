#!/bin/bash
# Kills the editor (SIGKILL) at random moments while it types and saves a
# large page in a loop, and checks after every kill that the file on disk is
# a whole save: the old content or a new one, never a mixture or a stump.
#   killtest.sh path/to/orvex [rounds]
# Exit 77 (skipped) when no virtual display is at hand.
set -u
ORVEX=$(realpath "$1")
ROUNDS="${2:-50}"
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config"
export WORK ORVEX ROUNDS

# The page as the editor saves it (CR LF, entities), close to the largest
# file an editor takes (32,758 bytes), without the letter that is typed.
python3 - "$WORK/initial.htm" <<'PY'
import sys
line = "<p>caf&eacute; &agrave; la cr&egrave;me, na&iuml;ve fa&ccedil;ade &copy; 1996</p>\r\n"
body = "<html>\r\n<body>\r\n"
while len(body) + len(line) < 31000:
    body += line
body += "</body>\r\n</html>\r\n"
open(sys.argv[1], "wb").write(body.encode("ascii"))
PY
cp "$WORK/initial.htm" "$WORK/page.htm"

XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb timeout 900 \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
set -u
check() {
    python3 - "$WORK/initial.htm" "$WORK/page.htm" "$1" <<PY
import sys
initial = open(sys.argv[1], "rb").read()
now = open(sys.argv[2], "rb").read()
before = int(sys.argv[3])
typed = now.count(b"Q")
if now.replace(b"Q", b"") != initial or typed < before:
    print("file is not a whole save: %d bytes, %d typed letters (before %d)" % (len(now), typed, before))
    sys.exit(1)
print(typed)
PY
}
saves=0; failures=0; leftovers=0
for round in $(seq 1 "$ROUNDS"); do
    # Keep the file below the size limit.
    [ "$(stat -c %s "$WORK/page.htm")" -gt 32400 ] && cp "$WORK/initial.htm" "$WORK/page.htm"
    before=$(check 0) || { echo "round $round: bad file before start"; exit 1; }
    "$ORVEX" "$WORK/page.htm" 2>/dev/null &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Orvex$" | head -1)
    timeout 20 xdotool search --sync --onlyvisible --name "^About Orvex$" >/dev/null
    xdotool key Escape
    sleep 0.3
    xdotool windowfocus --sync "$wid" 2>/dev/null
    ( while :; do xdotool type --delay 1 Q; xdotool key ctrl+s; sleep 0.01; done ) &
    typist=$!
    # A random moment between 0.2 and 1.7 seconds into the typing.
    sleep "$(awk -v r="$RANDOM" "BEGIN { printf \"%.3f\", 0.2 + (r % 1500) / 1000 }")"
    kill -KILL "$pid"
    kill "$typist"; wait "$typist" 2>/dev/null; wait "$pid" 2>/dev/null
    if after=$(check "$before"); then
        saves=$((saves + after - before))
        echo "round $round: whole file, $((after - before)) letters saved since the last round"
    else
        echo "round $round: $after"; failures=$((failures + 1))
        cp "$WORK/initial.htm" "$WORK/page.htm"
    fi
    # A write cut short by the kill leaves its temporary file behind.
    for stale in "$WORK"/page.htm.*; do
        [ -e "$stale" ] && { leftovers=$((leftovers + 1)); rm -f "$stale"; }
    done
done
echo "kill test: $ROUNDS kills, $failures damaged files, $saves letters saved, $leftovers temporary files left by cut writes"
[ "$failures" -eq 0 ]
'
