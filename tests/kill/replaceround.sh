#!/bin/bash
# The Replace in Files rounds of the kill test, run on a virtual X display: a
# writer replaces a word in every page of a folder by a longer one and back
# again, as Replace in Files does, and is killed (SIGKILL) at a random moment or at one of the
# system calls of a write. The folder holds a page with a second hard link
# beside it, a private (0600) page with a hard link outside the folder, and a
# page with an access control list and an extended attribute. After every
# kill each page is a whole file (before or after its replacement) or a
# safety copy holds its old text and the next start of the editor offers it;
# links are never split, and mode, list and attribute stay.
#   replaceround.sh path/to/orvex path/to/kill_replacer work-folder [rounds]
set -u
ORVEX="$1"
REPLACER="$2"
WORK="$3"
ROUNDS="${4:-12}"
export XDG_STATE_HOME="$WORK/state"
STATE="$XDG_STATE_HOME/orvex"
SITE="$WORK/site"

fail() { echo "replace round: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
. "$(dirname "$0")/window.sh" || exit 1

python3 - "$WORK/replace-alpha.htm" <<'PY'
import sys
line = "<p>alpha caf&eacute; &agrave; la cr&egrave;me, na&iuml;ve fa&ccedil;ade &copy; 1996</p>\r\n"
body = "<html>\r\n<body>\r\n"
while len(body) + len(line) < 31000:
    body += line
body += "</body>\r\n</html>\r\n"
open(sys.argv[1], "wb").write(body.encode("ascii"))
PY

setup() {
    rm -rf "$SITE" "$WORK/private-outside.htm"
    mkdir -p "$SITE"
    cp "$WORK/replace-alpha.htm" "$SITE/linked.htm"
    ln "$SITE/linked.htm" "$SITE/linked-too.htm"
    cp "$WORK/replace-alpha.htm" "$SITE/private.htm"
    chmod 600 "$SITE/private.htm"
    ln "$SITE/private.htm" "$WORK/private-outside.htm"
    cp "$WORK/replace-alpha.htm" "$SITE/acl.htm"
    chmod 640 "$SITE/acl.htm"
    acl=0
    setfacl -m u:nobody:r "$SITE/acl.htm" 2>/dev/null && acl=1
    xattr=0
    setfattr -n user.orvex -v kept "$SITE/acl.htm" 2>/dev/null && xattr=1
}

# Prints "whole", "copy" (a recovery file, under one of the page's names,
# holds a whole text of it) or "lost" for each page, one line each.
check() {
    python3 - "$WORK/replace-alpha.htm" "$STATE" "$SITE/linked.htm|$SITE/linked-too.htm" \
        "$SITE/private.htm" "$SITE/acl.htm" <<'PY'
import glob, html, sys
from urllib.parse import unquote
alpha = open(sys.argv[1], "rb").read()
omegas = alpha.replace(b"alpha", b"omegas")
records = []
for name in glob.glob(sys.argv[2] + "/*.orvexrecovery"):
    head, _, body = open(name, "rb").read().partition(b"\n\n")
    keys = dict(l.split(": ", 1) for l in head.decode().split("\n")[1:])
    records.append((unquote(keys.get("path", "")), body.decode("utf-8")))
for names in sys.argv[3:]:
    names = names.split("|")
    page = names[0]
    now = open(page, "rb").read()
    if now in (alpha, omegas):
        print("whole")
        continue
    texts = {html.unescape(v.decode("ascii")) for v in (alpha, omegas)}
    found = any(p in names and t in texts for p, t in records)
    if not found:
        sys.stderr.write("%s: %d bytes; copies of %s\n" % (page, len(now), [p for p, _ in records]))
    print("copy" if found else "lost")
PY
}

use_strace=0
strace -o /dev/null true 2>/dev/null && use_strace=1
setup
[ "$acl" = 1 ] || echo "replace round: no access control lists on this file system; that page is checked for its mode only"
whole=0; copies=0; leftovers=0
for round in $(seq 1 "$ROUNDS"); do
    rm -rf "$STATE"
    set -- "$REPLACER" "$SITE" alpha omegas
    # A shorter text is written over a longer one, then cut: a kill at the
    # cut leaves a mixture, which the safety copy must hold.
    mode=$((round % 5))
    if [ "$mode" -ne 0 ] && [ "$use_strace" = 1 ]; then
        case $mode in
            1) call=pwrite64; nth=$((1 + RANDOM % 12)) ;;
            2) call=ftruncate; nth=$((1 + RANDOM % 8)) ;;
            3) call=fsync; nth=$((1 + RANDOM % 12)) ;;
            4) call=rename; nth=$((1 + RANDOM % 6)) ;;
        esac
        set -- strace -f -o /dev/null -e trace=$call -e inject=$call:signal=KILL:when=$nth "$@"
    fi
    "$@" 2>"$WORK/replacer.log" &
    pid=$!
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r % 800) / 1000 }')"
    writer=$(pgrep -P "$pid" -x kill_replacer || echo "$pid")
    {
        kill -KILL "$writer"
        [ "$writer" != "$pid" ] && { sleep 0.1; kill -KILL "$pid"; }
        wait "$pid"
    } 2>/dev/null
    pid=
    grep -q "kill_replacer:" "$WORK/replacer.log" && fail "round $round: $(cat "$WORK/replacer.log")"

    [ "$(stat -c %i "$SITE/linked.htm")" = "$(stat -c %i "$SITE/linked-too.htm")" ] ||
        fail "round $round: the hard link beside the page was split"
    [ "$(stat -c %i "$SITE/private.htm")" = "$(stat -c %i "$WORK/private-outside.htm")" ] ||
        fail "round $round: the private page's hard link was split"
    [ "$(stat -c %a "$SITE/private.htm")" = 600 ] || fail "round $round: the private page is no longer 0600"
    [ "$(stat -c %a "$SITE/acl.htm")" = 640 ] || fail "round $round: the listed page lost its mode"
    if [ "$acl" = 1 ]; then
        getfacl -cn "$SITE/acl.htm" 2>/dev/null | grep -q "^user:65534:r--" ||
            fail "round $round: the page lost its access control list"
    fi
    if [ "$xattr" = 1 ]; then
        [ "$(getfattr --only-values -n user.orvex "$SITE/acl.htm" 2>/dev/null)" = kept ] ||
            fail "round $round: the page lost its extended attribute"
    fi
    for stale in "$SITE"/.*.tmp; do
        [ -e "$stale" ] && { leftovers=$((leftovers + 1)); rm -f "$stale"; }
    done
    results=$(check)
    case $results in
        *lost*) fail "round $round: a page is damaged and no safety copy holds it ($(echo $results))" ;;
        *copy*)
            copies=$((copies + 1))
            "$ORVEX" 2>/dev/null &
            pid=$!
            window "^Orvex$" >/dev/null || fail "round $round: no main window after the kill"
            window "^About Orvex$" >/dev/null && xdotool key Escape
            window "^Recover Documents" >/dev/null || fail "round $round: the safety copy was not offered"
            kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
            setup
            echo "round $round: killed inside an overwrite, the safety copy offered" ;;
        *)
            whole=$((whole + 1))
            echo "round $round: every page whole" ;;
    esac
done
echo "replace rounds: $ROUNDS kills (strace: $use_strace), $whole with every page whole, $copies recovered from a safety copy, $leftovers kills between writing and renaming"
