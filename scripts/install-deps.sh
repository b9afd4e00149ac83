#!/bin/sh
# Installs the Debian packages Orvex needs to build, test and run, when any
# of them is missing. Runs apt-get as root, or through sudo.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
fonts-dejavu-core
xvfb xauth xdotool x11-utils x11-apps
libtidy-dev tidy poppler-utils python3 strace
libhunspell-dev hunspell-en-us hunspell hunspell-fr
acl attr e2fsprogs
desktop-file-utils appstream
clang libclang-rt-14-dev
dpkg-dev file lintian man-db gzip"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
