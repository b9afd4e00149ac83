#!/bin/bash
# The recovery round of the kill test, run on a virtual X display: type into
# a page and into a new untitled document, SIGKILL the editor, start it
# again: both are offered with everything typed up to the recovery interval
# before the kill, Recover gives the text back, the page on disk is unchanged
# until Save writes it.
#   recoveryround.sh path/to/orvex work-folder
set -u
ORVEX="$1"
WORK="$2"
export XDG_STATE_HOME="$WORK/state"
export ORVEX_RECOVERY_DELAY_MS=200
STATE="$XDG_STATE_HOME/orvex"
PAGE="$WORK/recover.htm"
printf '<html>\r\n<body>\r\n<p>on disk</p>\r\n</body>\r\n</html>\r\n' >"$PAGE"
cp "$PAGE" "$WORK/recover.orig"
rm -rf "$STATE"

fail() { echo "recovery round: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
. "$(dirname "$0")/window.sh" || exit 1
# The records of the recovery files now in the folder, one line each:
# path|text, the text's line breaks as "/".
records() {
    python3 - "$STATE" <<'PY'
import glob, sys
for name in sorted(glob.glob(sys.argv[1] + "/*.orvexrecovery")):
    data = open(name, "rb").read()
    head, _, text = data.partition(b"\n\n")
    keys = dict(l.split(": ", 1) for l in head.decode().split("\n")[1:])
    from urllib.parse import unquote
    assert int(keys["length"]) == len(text), name
    print(unquote(keys["path"]) + "|" + text.decode("utf-8").replace("\r\n", "/"))
PY
}

"$ORVEX" "$PAGE" 2>/dev/null &
pid=$!
wid=$(window "^Orvex$") || fail "no main window"
window "^About Orvex$" >/dev/null && xdotool key Escape
sleep 0.3
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key ctrl+End
xdotool type --delay 5 "typedinpage"
xdotool key ctrl+n
chooser=$(window "^Choose Template$") || fail "no template chooser"
# A double click on the first template, Blank Document.
xdotool mousemove --window "$chooser" 60 28 click --repeat 2 --delay 80 1
sleep 0.5
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool type --delay 5 "untitledwork"
sleep 1 # more than the recovery interval: all of it is written
kill -KILL "$pid"
wait "$pid" 2>/dev/null

cmp -s "$PAGE" "$WORK/recover.orig" || fail "the page changed on disk"
left=$(records)
echo "$left" | grep -qxF "$PAGE|<html>/<body>/<p>on disk</p>/</body>/</html>/typedinpage" ||
    fail "the page's recovery file lacks the typing: $left"
echo "$left" | grep -qx "|untitledwork" || fail "the untitled document's recovery file lacks the typing: $left"

"$ORVEX" 2>/dev/null &
pid=$!
wid=$(window "^Orvex$") || fail "no main window after the kill"
window "^About Orvex$" >/dev/null && xdotool key Escape
offer=$(window "^Recover Documents") || fail "nothing offered"
xdotool windowfocus --sync "$offer" 2>/dev/null
xdotool key Return # Recover
sleep 1
# The recovered documents are the new program's: their files hold the text.
again=$(records)
[ "$again" = "$left" ] || fail "the recovered documents differ: $again"
cmp -s "$PAGE" "$WORK/recover.orig" || fail "the page changed on disk before a save"

# Exit: the page is saved (Yes), the untitled document dropped (No).
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key alt+f e
for answer in y n; do
    box=$(window "^Confirm") || fail "no close prompt"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key "alt+$answer"
    sleep 0.5
done
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the editor did not exit"
grep -q "<p>on disk</p>" "$PAGE" && grep -q "typedinpage" "$PAGE" || fail "Save did not write the recovered text to the page"
[ -z "$(records)" ] || fail "a clean exit left recovery files"
echo "recovery round: page and untitled document offered and recovered after SIGKILL, page unchanged until saved"
