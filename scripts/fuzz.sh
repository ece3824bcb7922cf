#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang in a folder of their own and runs each for the given
# number of seconds (30 by default), all at once. A crash, a leak, a hang (an input taking over 5 s) or
# running out of memory (over 2 GB) fails; what the fuzzer found is kept in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
echo "== fuzzing, $seconds s a target =="
# libFuzzer itself comes with libclang-rt-14-dev, which clang only recommends.
bash scripts/deps.sh clang libclang-rt-14-dev

dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DLPT_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzzers

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The targets' files, in memory where it can be: the script target saves one on every input, and there its
# flush to the disk costs nothing. Removed at the end, whatever a target left when it crashed.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/lpt-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

mkdir -p "$dir/artifacts" "$dir/logs"
targets=(profile convert scriptfile picture control)
# The seeds of each target under fuzz/corpus/; both script readers start from the same script files.
declare -A seeds=([profile]=scripts [convert]=convert [scriptfile]=scripts [picture]=picture [control]=control)
pids=()
for target in "${targets[@]}"; do
  # The working corpus grows from the seeds and is kept for the next run.
  mkdir -p "$dir/corpus/$target"
  "$dir/bin/fuzz-$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/artifacts/$target-" "$dir/corpus/$target" "fuzz/corpus/${seeds[$target]}" \
    >"$dir/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz-$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$dir/logs/$target.log" | tail -1)"
  else
    echo "fuzz-$target FAILED; the end of $dir/logs/$target.log:"
    tail -n 40 "$dir/logs/$target.log"
    failed=1
  fi
done
exit $failed
