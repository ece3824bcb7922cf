#!/usr/bin/env bash
# Builds Kelvo LPT and starts it on the simulated port, with the script given (if any). Only what it starts
# is built: the program, its driver, the bench, the runner and the help file; tests and benchmarks are left
# to test.sh and bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh" xchm
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target kelvo-lpt inpout32 lptsim lptrun lpt_help
exec "$root/build/bin/kelvo-lpt" "$@"
