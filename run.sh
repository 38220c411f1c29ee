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
    # The game takes the last of repeated options, so the player's own --frames or --fps win;
    # the message says what will run.
    frames=1200
    fps=60
    args=("$@")
    for ((i = 0; i + 1 < ${#args[@]}; i++)); do
        case "${args[i]}" in
            --frames) frames=${args[i + 1]} ;;
            --fps) fps=${args[i + 1]} ;;
        esac
    done
    mkdir -p screenshots
    rm -f screenshots/frame_*.png
    echo "No display: running offscreen for $frames frames at $fps fps;"
    echo "screenshots go to ./screenshots/ (one every 60 frames, and the last)."
    "$game" --offscreen --frames 1200 --fps 60 --screenshot-dir screenshots \
        --screenshot-every 60 "$@"
    echo "Screenshots written to ./screenshots/"
else
    exec "$game" "$@"
fi
