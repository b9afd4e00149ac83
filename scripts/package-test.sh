#!/bin/sh
# Builds the Debian package in build-deb/, checks it with lintian (an error
# fails), installs it with apt-get, tries the installed program (--version,
# the desktop entry, the AppStream file, the manual page, its window on a
# virtual X display) and removes the package again. Needs root or sudo.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

echo "== package build"
# The flags Debian builds its packages with: fortified, hardened, relro.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DORVEX_BUILD_TESTS=OFF -DORVEX_BUILD_BENCH=OFF
cmake --build build-deb
rm -f build-deb/orvex_*.deb
(cd build-deb && cpack -G DEB)
DEB=$(ls build-deb/orvex_*_amd64.deb)
VERSION=$(dpkg-deb -f "$DEB" Version)
echo "built $DEB"

echo "== lintian"
lintian --fail-on error --pedantic --display-info "$DEB"

echo "== install"
installed=0
remove() {
    [ "$installed" = 1 ] && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvex
    installed=0
}
trap remove EXIT
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$DEB"
installed=1
[ "$(dpkg-query -W -f='${Version}' orvex)" = "$VERSION" ] || { echo "wrong version installed"; exit 1; }

echo "== installed program"
fail() { echo "FAIL: $*"; exit 1; }
# --version needs no display: the upstream part of the package version.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/orvex --version)
[ "$out" = "orvex ${VERSION%-*}" ] || fail "--version printed '$out'"
status=0
env -u DISPLAY QT_QPA_PLATFORM=offscreen /usr/bin/orvex --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option gave status $status"
desktop-file-validate /usr/share/applications/org.orvex.Orvex.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.orvex.Orvex.metainfo.xml
[ "$(man -w orvex)" = /usr/share/man/man1/orvex.1.gz ] || fail "man cannot find orvex(1)"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man1/orvex.1.gz 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "manual page: $warnings"
tests/smoke/smoke_xvfb.sh /usr/bin/orvex || fail "the installed program showed no window"
echo "the installed program started and showed its window"

echo "== remove"
remove
[ ! -e /usr/bin/orvex ] || fail "/usr/bin/orvex is still there"
echo "package test passed: $DEB"
