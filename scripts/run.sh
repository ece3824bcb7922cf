#!/usr/bin/env bash
# Builds Kelvo LPT and starts it on the simulated port.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh xchm
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
exec build/bin/kelvo-lpt
