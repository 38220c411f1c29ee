#!/usr/bin/env bash
# Installs what is missing, builds the game with its content and runs it. Without a display it
# runs offscreen for 20 seconds of game time and writes screenshots into ./screenshots/.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target sidestrike

game=build/release/sidestrike
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    mkdir -p screenshots
    rm -f screenshots/frame_*.png
    echo "No display: running offscreen for 20 seconds of game time (1200 frames at 60 fps);"
    echo "screenshots go to ./screenshots/ (one a second)."
    "$game" --offscreen --frames 1200 --fps 60 --screenshot-dir screenshots \
        --screenshot-every 60 "$@"
    echo "Screenshots written to ./screenshots/"
else
    exec "$game" "$@"
fi
