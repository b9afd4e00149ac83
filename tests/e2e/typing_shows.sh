#!/bin/sh
# Types real keys into the real program on a virtual X display (at a line's
# end, at its start and on a new line), then checks that the window shows
# what the same text shows when it is opened afresh: the saved page is opened
# by a second start of the program with the caret at the same place, and the
# two windows' pictures may differ only where the blinking caret stands.
# Exit 77 (skipped) without Xvfb, xdotool or xwd.
set -u
ORVEX=$(readlink -f "$1")
for tool in Xvfb xdotool xwd python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool missing"; exit 77; }
done

. "$(dirname "$0")/display.sh"
PAGE="$WORK/page.htm"
printf '<HTML>\r\n<HEAD><TITLE>A page</TITLE></HEAD>\r\n<BODY>\r\nline one\r\n<P CLASS="x">Some words in <B>bold</B>.</P>\r\n<!-- a comment -->\r\n</BODY></HTML>\r\n' >"$PAGE"

# Starts the program on the page and brings its main window (MAIN) to the
# front, past the about window.
start_orvex() {
    "$ORVEX" "$PAGE" >"$WORK/orvex.log" 2>&1 &
    ORVEX_PID=$!
    MAIN=$(wait_window Orvex)
    [ -n "$MAIN" ] || fail "the main window did not appear"
    about=$(wait_window "About Orvex")
    [ -n "$about" ] || fail "the about window did not appear"
    xdotool windowfocus --sync "$about" key Return
    wait_gone "About Orvex" || fail "the about window did not close"
    wait_idle || fail "the program did not fall idle"
    xdotool windowfocus --sync "$MAIN"
}

quit_orvex() {
    xdotool key alt+f e
    wait_until sh -c "! kill -0 $ORVEX_PID 2>/dev/null" || fail "the program did not exit"
    wait "$ORVEX_PID"
    ORVEX_PID=""
}

# Whether two pictures of the window show the same, but for the blinking
# caret: it may be drawn in one and not in the other.
same_but_caret() {
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys

def read(path):
    data = open(path, "rb").read()
    header_size, = struct.unpack(">I", data[0:4])
    width, height = struct.unpack(">II", data[16:24])
    bits_per_pixel, bytes_per_line = struct.unpack(">II", data[44:52])
    colours, = struct.unpack(">I", data[76:80])
    start = header_size + 12 * colours
    return width, height, bytes_per_line, bits_per_pixel // 8, data[start:]

first, second = read(sys.argv[1]), read(sys.argv[2])
if first[:2] != second[:2]:
    sys.exit(f"the windows are {first[:2]} and {second[:2]}")
width, height, line, pixel, a = first
b = second[4]
xs, ys = [], []
for y in range(height):
    row_a, row_b = a[y * line:y * line + width * pixel], b[y * line:y * line + width * pixel]
    if row_a == row_b:
        continue
    for x in range(width):
        if row_a[x * pixel:(x + 1) * pixel] != row_b[x * pixel:(x + 1) * pixel]:
            xs.append(x)
            ys.append(y)
if not xs:
    sys.exit(0)
box = (min(xs), min(ys), max(xs), max(ys))
if box[2] - box[0] <= 3 and box[3] - box[1] <= 24:
    sys.exit(0)
sys.exit(f"pixels differ in {box}")
PYTHON
}

# The window once the program is idle (colours, spelling marks, tag marks):
# pictures are taken until two in a row show the same.
picture() {
    xwd -silent -id "$1" >"$2" || fail "no picture of the window"
    i=0
    while :; do
        sleep 0.5
        xwd -silent -id "$1" >"$2.next" || fail "no picture of the window"
        same_but_caret "$2" "$2.next" >/dev/null 2>&1 && return
        mv "$2.next" "$2"
        i=$((i + 1)); [ $i -gt 40 ] && fail "the window did not settle"
    done
}

start_orvex
# Line 4, "line one": " tail" at its end, "u" at its start, then a new line
# after it with a word on it; the caret goes to the page's end.
xdotool key ctrl+Home Down Down Down End
xdotool type --delay 30 " tail"
xdotool key Home
xdotool type --delay 30 "u"
xdotool key End Return
xdotool type --delay 30 "new"
xdotool key ctrl+End ctrl+s
wait_until grep -q 'uline one tail' "$PAGE" || fail "the page was not saved: $(cat "$PAGE")"
grep -q '^new' "$PAGE" || fail "the new line was not saved: $(cat "$PAGE")"
picture "$MAIN" "$WORK/typed.xwd"
quit_orvex

start_orvex
xdotool key ctrl+End
picture "$MAIN" "$WORK/fresh.xwd"
quit_orvex

same_but_caret "$WORK/typed.xwd" "$WORK/fresh.xwd" ||
    fail "the typed text does not show as it does afresh"
echo "PASS"
exit 0
