#!/bin/bash
# The in-place rounds of the kill test, run on a virtual X display: a page
# with a second hard link is saved over itself (a new file would split the
# links), with a safety copy of the old text in the recovery folder first.
# After every kill the page is a whole save, or it is not and the safety copy
# holds the old text and the next start offers it. The second link always
# shows the page's own bytes.
#   inplaceround.sh path/to/orvex work-folder [rounds]
set -u
ORVEX="$1"
WORK="$2"
ROUNDS="${3:-12}"
export XDG_STATE_HOME="$WORK/state"
STATE="$XDG_STATE_HOME/orvex"
PAGE="$WORK/linked.htm"
LINK="$WORK/linked-too.htm"
cp "$WORK/initial.htm" "$PAGE"
rm -f "$LINK"
ln "$PAGE" "$LINK"

fail() { echo "in-place round: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
. "$(dirname "$0")/window.sh" || exit 1

# Prints the letters typed into the page when it is a whole save; else
# whether a recovery file holds a whole text of it ("copy") or not ("lost").
check() {
    python3 - "$WORK/initial.htm" "$PAGE" "$STATE" <<'PY'
import glob, html, sys
from urllib.parse import unquote
initial = open(sys.argv[1], "rb").read()
now = open(sys.argv[2], "rb").read()
if now.replace(b"Q", b"") == initial:
    print(now.count(b"Q"))
    sys.exit(0)
text = html.unescape(initial.decode("ascii"))
for name in glob.glob(sys.argv[3] + "/*.orvexrecovery"):
    head, _, body = open(name, "rb").read().partition(b"\n\n")
    keys = dict(l.split(": ", 1) for l in head.decode().split("\n")[1:])
    if unquote(keys.get("path", "")) == sys.argv[2] and \
            body.decode("utf-8").replace("Q", "") == text:
        print("copy")
        sys.exit(0)
print("lost")
PY
}

use_strace=0
strace -o /dev/null true 2>/dev/null && use_strace=1
kept=0; copies=0
for round in $(seq 1 "$ROUNDS"); do
    [ "$(stat -c %s "$PAGE")" -gt 32400 ] && cp "$WORK/initial.htm" "$PAGE" # in place: the link stays
    rm -rf "$STATE"
    set -- "$ORVEX" "$PAGE"
    mode=$((round % 4))
    if [ "$mode" -ne 0 ] && [ "$use_strace" = 1 ]; then
        case $mode in
            1) call=pwrite64; nth=$((1 + RANDOM % 6)) ;;
            2) call=ftruncate; nth=$((1 + RANDOM % 4)) ;;
            3) call=fsync; nth=$((1 + RANDOM % 8)) ;;
        esac
        set -- strace -f -o /dev/null -e trace=$call -e inject=$call:signal=KILL:when=$nth "$@"
    fi
    type_and_kill "$@"
    pid=

    [ "$(stat -c %i "$PAGE")" = "$(stat -c %i "$LINK")" ] || fail "round $round: the hard link was split"
    result=$(check)
    case $result in
        lost) fail "round $round: the page is damaged and no safety copy holds it" ;;
        copy)
            copies=$((copies + 1))
            "$ORVEX" 2>/dev/null &
            pid=$!
            window "^Orvex$" >/dev/null || fail "round $round: no main window after the kill"
            window "^About Orvex$" >/dev/null && xdotool key Escape
            window "^Recover Documents" >/dev/null || fail "round $round: the safety copy was not offered"
            kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
            cp "$WORK/initial.htm" "$PAGE"
            echo "round $round: killed inside the overwrite, the safety copy offered" ;;
        *)
            kept=$((kept + 1))
            echo "round $round: whole file, $result letters typed so far" ;;
    esac
done
echo "in-place rounds: $ROUNDS kills (strace: $use_strace), $kept whole files, $copies kills inside an overwrite recovered from the safety copy"
