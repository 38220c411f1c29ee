#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds the default and the sanitizer
# configurations and runs every test in both. Exits non-zero on any failure.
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
echo "== all tests passed"
