#!/bin/sh
# Validates the launcher entry and the AppStream file; exit 77 (skipped) when
# the validators are not installed.
set -u
DESKTOP="$1"
METAINFO="$2"
command -v desktop-file-validate >/dev/null 2>&1 || { echo "desktop-file-validate missing"; exit 77; }
command -v appstreamcli >/dev/null 2>&1 || { echo "appstreamcli missing"; exit 77; }

status=0
desktop-file-validate "$DESKTOP" || status=1
appstreamcli validate --no-net "$METAINFO" || status=1

# The entry must open HTML files through the program.
grep -qx 'Exec=orvex %F' "$DESKTOP" || { echo "Exec line is wrong"; status=1; }
grep -qx 'MimeType=text/html;application/xhtml+xml;' "$DESKTOP" || { echo "MimeType line is wrong"; status=1; }
exit $status
