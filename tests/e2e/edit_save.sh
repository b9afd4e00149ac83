#!/bin/sh
# Drives the real program on a virtual X display as a person would: open a
# page from the command line, close the about window, make a word bold, insert
# a character from the palette, save, exit from the File menu; then checks
# the page and the settings file on disk. Exit 77 (skipped) without Xvfb or
# xdotool.
set -u
ORVEX=$(readlink -f "$1")
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb missing"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing"; exit 77; }

. "$(dirname "$0")/display.sh"
mkdir "$WORK/pages"
PAGE="$WORK/pages/page.htm"
printf '<HTML>\r\n<BODY>\r\nhello\r\n</BODY>\r\n</HTML>\r\n' >"$PAGE"

# Started from the page's folder with a relative name, as from a shell.
cd "$WORK/pages" || fail "no folder"
"$ORVEX" page.htm >"$WORK/orvex.log" 2>&1 &
ORVEX_PID=$!
cd "$WORK" || fail "no folder"

MAIN=$(wait_window Orvex)
[ -n "$MAIN" ] || fail "the main window did not appear"
ABOUT=$(wait_window "About Orvex")
[ -n "$ABOUT" ] || fail "the about window did not appear"
xdotool windowfocus --sync "$ABOUT" key Return
wait_gone "About Orvex" || fail "the about window did not close"
wait_idle || fail "the program did not fall idle"

# The page is open once the window is back in front; select the word on line 3.
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+Home Down Down shift+End
# Ctrl+Y shows the Physical page; Bold is its first button: 84 px of file
# buttons and spacer, 4 px margin, a 25 px button under the menu bar.
xdotool key ctrl+y
xdotool mousemove --window "$MAIN" 100 37 click 1

xdotool key F12
PALETTE=$(wait_window Characters)
[ -n "$PALETTE" ] || fail "the palette did not appear"
# é (233) is the ninth button of the third row: 16 px buttons from x 12, rows at 4, 20, 36.
xdotool mousemove --window "$PALETTE" 148 44 click 1

xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+s
wait_until grep -q 'eacute' "$PAGE" || fail "the page was not saved: $(cat "$PAGE")"

# The menu opens while Alt+F is handled, so E reaches its Exit item.
xdotool key alt+f e
wait_until sh -c "! kill -0 $ORVEX_PID 2>/dev/null" || fail "the program did not exit"
wait "$ORVEX_PID"
ORVEX_PID=""

# The page: the word in <B> with the caret left after it, where é went in as
# its entity; every line ended by CR LF.
EXPECTED=$(printf '<HTML>\r\n<BODY>\r\n<B>hello&eacute;</B>\r\n</BODY>\r\n</HTML>\r\n' | od -An -c)
ACTUAL=$(od -An -c "$PAGE")
if [ "$EXPECTED" != "$ACTUAL" ]; then
    printf 'expected:\n%s\nactual:\n%s\n' "$EXPECTED" "$ACTUAL"
    fail "the saved page differs"
fi

INI="$XDG_CONFIG_HOME/orvex16.ini"
[ -f "$INI" ] || fail "no settings file"
section() { awk -v s="[$1]" '$0 == s { on = 1; next } /^\[/ { on = 0 } on && NF' "$INI"; }
[ "$(section Editor | grep -c '=')" -eq 8 ] || fail "Editor keys: $(section Editor)"
section Templates | grep -q '^Blank Document=' || fail "no Blank Document template"
[ "$(section 'Recent Docs' | head -n 1)" = "1=$PAGE" ] || fail "recent docs: $(section 'Recent Docs')"
echo "PASS"
exit 0
