#!/bin/bash
# Kills the editor (SIGKILL) at random moments while it types and saves a
# large page in a loop, and checks after every kill that the file on disk is
# a whole save: the old content or a new one, never a mixture or a stump.
# Then the same for Replace in Files over hard-linked and listed pages.
#   killtest.sh path/to/orvex [rounds]
# Exit 77 (skipped) when no virtual display is at hand.
set -u
ORVEX=$(realpath "$1")
ROUNDS="${2:-50}"
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config" "$WORK/runtime" "$WORK/state"
chmod 700 "$WORK/runtime"
# The editor's recovery files and its socket stay in the test's folders.
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_STATE_HOME="$WORK/state"
# The folder of these scripts, for the shared helpers.
KILLDIR=$(cd "$(dirname "$0")" && pwd)
export WORK ORVEX ROUNDS KILLDIR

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
. "$KILLDIR/window.sh" || exit 1
saves=0; failures=0; leftovers=0
use_strace=0
strace -o /dev/null true 2>/dev/null && use_strace=1
for round in $(seq 1 "$ROUNDS"); do
    # Keep the file below the size limit.
    [ "$(stat -c %s "$WORK/page.htm")" -gt 32400 ] && cp "$WORK/initial.htm" "$WORK/page.htm"
    before=$(check 0) || { echo "round $round: bad file before start"; exit 1; }
    # The last kill left recovery files; their offer would take the typing.
    rm -rf "$WORK/state/orvex"
    # Most rounds also have strace kill the editor at one of the system calls
    # of a save: a write, the flush to disk of the new file, or the rename
    # that puts it in place (the first of each comes from the settings file
    # at start-up). Whatever comes first, that kill or the random one, ends
    # the round.
    mode=$((round % 4))
    set -- "$ORVEX" "$WORK/page.htm"
    if [ "$mode" -ne 0 ] && [ "$use_strace" = 1 ]; then
        case $mode in
            1) call=write; nth=$((100 + RANDOM % 300)) ;;
            2) call=fsync; nth=$((2 + RANDOM % 6)) ;;
            3) call=rename; nth=$((2 + RANDOM % 6)) ;;
        esac
        set -- strace -f -o /dev/null -e trace=$call -e inject=$call:signal=KILL:when=$nth "$@"
    fi
    type_and_kill "$@"
    if after=$(check "$before"); then
        saves=$((saves + after - before))
        echo "round $round: whole file, $((after - before)) letters saved since the last round"
    else
        echo "round $round: $after"; failures=$((failures + 1))
        cp "$WORK/initial.htm" "$WORK/page.htm"
    fi
    # A kill between writing the new file and renaming it leaves the new
    # file behind under its temporary name.
    for stale in "$WORK"/.page.htm.*.tmp; do
        [ -e "$stale" ] && { leftovers=$((leftovers + 1)); rm -f "$stale"; }
    done
done
echo "kill test: $ROUNDS kills (strace: $use_strace), $failures damaged files, $saves letters saved, $leftovers kills between writing and renaming"
[ "$failures" -eq 0 ]
'
status=$?
XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb timeout 300 \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$KILLDIR/recoveryround.sh" "$ORVEX" "$WORK" ||
    status=1
XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb timeout 600 \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$KILLDIR/inplaceround.sh" "$ORVEX" "$WORK" \
    "$(( (ROUNDS + 3) / 4 ))" || status=1
# The writer of the Replace in Files rounds is built with the tests.
REPLACER="$(dirname "$ORVEX")/../tests/kill_replacer"
if [ -x "$REPLACER" ]; then
    XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=xcb timeout 600 \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$KILLDIR/replaceround.sh" "$ORVEX" \
        "$(realpath "$REPLACER")" "$WORK" "$(( (ROUNDS + 3) / 4 ))" || status=1
else
    echo "kill test: no $REPLACER (built with the tests); the Replace in Files rounds are skipped"
fi
exit $status
