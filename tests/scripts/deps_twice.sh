#!/usr/bin/env bash
# deps.sh installs what is missing; run again, it must not touch the package manager at all. A name dpkg
# cannot report as installed (a virtual package, a typo) makes the second run call apt-get and fail here.
set -euo pipefail
root=$1
bash "$root/scripts/deps.sh" >/dev/null

stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
PATH="$stubs:$PATH" bash "$root/scripts/deps.sh" || true
if [ -s "$stubs/calls" ]; then
  echo "the second run of deps.sh called the package manager:" >&2
  cat "$stubs/calls" >&2
  exit 1
fi
echo "second run: nothing to install"
