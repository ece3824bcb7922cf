#!/usr/bin/env bash
# Builds and runs every test twice, a normal build and one with AddressSanitizer and UBSan; checks the Debian
# package, the real-port backend and the USB FTDI backend on an emulated PC; then fuzzes the parsers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh sigrok-cli gtkwave python3 # the VCD readers the tests check exports with; the control client

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

echo "== normal build =="
# Without debug information: a sixth less to compile, and the sanitizer build keeps it for what fails there.
run_suite build -DLPT_WERROR=ON -DCMAKE_BUILD_TYPE=Release
echo "== packaging =="
bash packaging/test.sh build
echo "== real port on an emulated PC =="
bash tests/hw/run.sh build
echo "== USB FTDI board on an emulated PC =="
bash tests/usb/run.sh build
echo "== sanitizer build =="
# Any sanitizer report ends the process with an error, so it fails its test.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Line tables are all a sanitizer report needs (-g1): an eighth less to compile than full debug information.
run_suite build-asan -DLPT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DLPT_WERROR=ON -DLPT_BENCH=OFF
bash scripts/fuzz.sh 30
