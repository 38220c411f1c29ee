#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds the default and the sanitizer
# configurations and runs every test in both, then runs every fuzz target briefly. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)

echo "== formatting"
mapfile -t sources < <(find src tools tests bench -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
clang-format --dry-run --Werror "${sources[@]}"

echo "== floors"
./scripts/check-floors

for preset in default sanitize; do
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
done
# Every fuzz target for a few seconds from the built pack's seeds (clang + libFuzzer); the long
# runs are documented commands (docs/fuzzing.md).
echo "== fuzz: build"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DSIDESTRIKE_FUZZ=ON -DSIDESTRIKE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target parsers_fuzz game_fuzz
echo "== fuzz: short runs"
tools/fuzz/run-fuzz --seconds 10 build/fuzz build/default/assets
echo "== all tests passed"
