#!/usr/bin/env bash
# Builds what the package holds (not the tests nor the benchmarks) and makes its Debian package, kelvo-lpt_<version>_<arch>.deb, in the build folder
# (the first argument, "build" when none is given).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# dpkg-shlibdeps computes the package's dependencies; CPack finds the programs for it with file.
bash scripts/deps.sh dpkg-dev file
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target lpt_package_contents
(cd "$build" && cpack -G DEB)
