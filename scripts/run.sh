#!/bin/sh
# Builds Orvex and starts it; arguments go to the editor (a file to open).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target orvex
exec build/app/orvex "$@"
