#!/usr/bin/env bash
# Makes the Debian package from a build folder, unpacks it into a scratch root and checks what a user gets:
# the layout, the desktop file, the AppStream data, the .par file type, the manual pages, and programs that
# run from there with the driver beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: packaging/test.sh BUILD_DIR}
bash scripts/deps.sh desktop-file-utils appstream shared-mime-info libglib2.0-bin lintian dpkg-dev file man-db

echo "== package =="
bash scripts/package.sh "$build" | grep -F 'generated.'
deb=$(ls "$build"/kelvo-lpt_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
programs=$root/usr/lib/kelvo-lpt

failed=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

links_lead_to_programs() {
  local program
  for program in kelvo-lpt lptrun lptsim; do
    [ "$(readlink "$root/usr/bin/$program")" = "../lib/kelvo-lpt/$program" ] || return 1
    [ -x "$programs/$program" ] || return 1
  done
  [ -f "$programs/help.chm" ] && [ -f "$programs/help_en.chm" ] && [ -f "$programs/libinpout32.so" ]
}

par_file_is_typed() {
  XDG_DATA_DIRS=$share update-mime-database "$share/mime"
  # A script as the program saves it: INI text in code page 1251.
  printf '[1]\r\nCommand=SET_DATA\r\nPar1=85\r\nComment=\xcf\xee\xf0\xf2\r\n' >"$scratch/lamps.par"
  local type
  type=$(XDG_DATA_DIRS=$share:/usr/share gio info -a standard::content-type "$scratch/lamps.par" |
         sed -n 's/^ *standard::content-type: //p')
  [ "$type" = application/x-kelvo-lpt-script ] || { echo "typed $type"; return 1; }
}

options_in() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

# The page passes man's checks and names exactly the options that the program's --help names.
manual_page_is_sound() {
  local page=$share/man/man1/$1.1.gz program=$1
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  [ "$program" = kelvo-lpt ] && return 0
  diff <(zcat "$page" | sed 's/\\-/-/g' | options_in) <("$root/usr/bin/$program" --help | options_in)
}

# lptrun from the unpacked tree loads the driver beside it and drives the simulated port that lptsim reads.
programs_run_from_the_tree() {
  export KELVO_LPT_SIM_FILE=$scratch/sim-port
  printf '[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n' >"$scratch/set.par"
  local trace
  trace=$(LD_DEBUG=libs "$root/usr/bin/lptrun" --trace "$scratch/set.par" 2>"$scratch/loader.log")
  grep -q " out 0x378 0x55$" <<<"$trace" || { echo "lptrun printed: $trace"; return 1; }
  grep -q "calling init: $programs/libinpout32.so$" "$scratch/loader.log" || { echo "driver not from the tree"; return 1; }
  "$root/usr/bin/lptsim" show | grep -qx 'data    0x55'
}

ftdi_boards_are_served() {
  grep -q 'ATTR{idVendor}=="0403".*GROUP="plugdev"' "$root/usr/lib/udev/rules.d/60-kelvo-lpt-ftdi.rules" &&
    dpkg-deb -f "$deb" Depends | grep -q 'libftdi1-2'
}

check "bin/ links to the programs, with help.chm, help_en.chm and the driver beside them" links_lead_to_programs
check "desktop file" desktop-file-validate "$share/applications/io.kelvo.lpt.desktop"
check "AppStream metainfo" appstreamcli validate --no-net "$share/metainfo/io.kelvo.lpt.metainfo.xml"
check "AppStream metainfo finds its desktop entry in the tree" appstreamcli validate-tree --no-net "$root"
check ".par files are application/x-kelvo-lpt-script" par_file_is_typed
for page in kelvo-lpt lptrun lptsim; do
  check "manual page $page(1)" manual_page_is_sound "$page"
done
check "manual page kelvo-lpt-control(7)" bash -c '[ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)" ]' \
  - "$share/man/man7/kelvo-lpt-control.7.gz"
check "the Python client imports from the tree" env PYTHONPATH="$root/usr/lib/python3/dist-packages" python3 -c 'import kelvo_lpt'
check "lptrun and lptsim run from the unpacked package" programs_run_from_the_tree
check "FTDI boards go to group plugdev, and the package needs libftdi1-2" ftdi_boards_are_served
check "lintian finds no errors" lintian --fail-on error "$deb"
exit "$failed"
