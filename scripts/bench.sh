#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for bench in build/bin/bench-*; do
  echo "== $(basename "$bench") =="
  "$bench" "$@"
done
