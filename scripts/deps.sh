#!/usr/bin/env bash
# Installs what building, testing and running need, from Debian's archive; does nothing when all is there.
# Every name is a real package, never a virtual one: dpkg never reports a virtual name as installed, so it
# would be installed again on every run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n qt6-tools-dev qt6-l10n-tools libgl-dev
  libgtest-dev libgmock-dev
  libieee1284-3-dev libftdi1-dev fp-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
# Another package manager at work holds the lock for a while; wait for it instead of failing.
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends \
  "${missing[@]}"
