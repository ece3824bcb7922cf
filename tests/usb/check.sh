#!/usr/bin/env bash
# Checks, from the host, what the guest's cases printed against the emulated chips' pin logs.
# Usage: tests/usb/check.sh RUN_DIR
set -euo pipefail
run=$1
source "$(dirname "$0")/../hw/checks.sh"
grep -q '^@@done' "$run/console.txt" || fail "the guest did not run every case (see $run/console.txt)"

# A chip's log lines (ns, then what happened), without the tag: pins CHIP
pins() { sed -n "s/^@@pins-$1 //p" "$run/console.txt"; }
traced() { case_lines "$1" out | grep -E '^[0-9]+ (out|in) 0x37[89A] 0x[0-9A-F]{2}$' || true; }

# The pin writes an FT2232H gets for the traced writes of a case: data on A, control on BDBUS4-7 with STROBE,
# AUTO FD and SLCTN IN inverted. Opening the board first sets A, BDBUS and BCBUS (all inputs).
expected_ft2232h() {
  echo "pins A 0x00"; echo "pins BL 0xb0"; echo "pins BH 0x00"
  traced "$1" | while read -r ms access address value; do
    [ "$access" = out ] || continue
    case $address in
      0x378) printf 'pins A 0x%02x\n' $((value)) ;;
      0x37A) printf 'pins BL 0x%02x\n' $((((value ^ 0x0B) & 0x0F) << 4)) ;;
    esac
  done
}
# The pin log of a chip between two marks: logged_between CHIP FROM TO
logged_between() {
  pins "$1" | awk -v from="mark $2" -v to="mark $3" '
    substr($0, index($0, " ") + 1) == from { inside = 1; next }
    substr($0, index($0, " ") + 1) == to { inside = 0 }
    inside && $2 == "pins"'
}

echo "lptrun --ports:"
sio() { sed -n "s/^@@sio $1 //p" "$run/console.txt"; }
# port_row NAME DEVICE CHIP STATE: the case listed the board on a row of its own with that state.
port_row() {
  local rows
  rows=$(case_lines "$1" out | awk -v device="$2" -v chip="$3" '$1 == "ftdi" && $2 == device && $3 == chip' |
    sed 's/^ftdi  *[^ ]*  *[^ ]*  *//')
  if [ "$(case_rc "$1")" = 0 ] && [ "$rows" = "$4" ]; then
    pass "$1: exit 0, \"ftdi $2 $3 $4\""
  else
    fail "$1: wanted exit 0 and \"ftdi $2 $3 $4\"; got exit $(case_rc "$1"):"
    { case_lines "$1" out; case_lines "$1" err; } | sed 's/^/         /'
  fi
}
port_row ports s:0x0403:0x6010:KELVO001 FT2232H ok
[ "$(sio listed)" = "A B" ] && pass "ports: ftdi_sio still holds \"A B\" after the listing" ||
  fail "ports: ftdi_sio holds \"$(sio listed)\" after the listing, wanted \"A B\""
port_row by-listed-device s:0x0403:0x6010:KELVO001 FT2232H "in use"
expect_rc by-listed-device-run 0
port_row ports-plain-user d:1/2 FT2232H "permission denied on /dev/bus/usb/001/002 (FTDI board 0403:6010)"
fix=$(case_lines ports-plain-user out | grep -A1 '^ftdi' | sed -n 's/^ *fix: //p')
[[ $fix == *60-kelvo-lpt-ftdi.rules* ]] && pass "ports-plain-user: the fix names the udev rule" ||
  fail "ports-plain-user: the fix \"$fix\" does not name the udev rule"
port_row ft232r-ports s:0x0403:0x6001:KELVO001 FT232R ok

echo "FT2232H, a session traced:"
expect_rc session 0
wanted=$(expected_ft2232h session)
got=$(logged_between ft2232h session-start session-end | cut -d' ' -f2-)
count=$(traced session | grep -c ' out ' || true)
if [ -n "$got" ] && [ "$wanted" = "$got" ]; then
  pass "session: all $count writes lptrun traced reached the pins with their levels, one bulk write each"
else
  fail "session: the pins did not get what lptrun traced"
  diff <(echo "$wanted") <(echo "$got") | head -10 | sed 's/^/         /'
fi

# Every strobe by the emulator's clock: BDBUS4 (STROBE) low until the next control write.
pulses=$(logged_between ft2232h session-start session-end | while read -r ns what byte levels; do
  [ "$byte" = BL ] || continue
  if [ -n "${strobe_since:-}" ]; then echo $(((ns - strobe_since) / 1000)); fi
  strobe_since=""
  if (((levels & 0x10) == 0)); then strobe_since=$ns; fi
done)
strobes=$(echo "$pulses" | grep -c . || true)
wrong=$(echo "$pulses" | awk 'NF && ($1 < 49000 || $1 > 80000)' | wc -l)
if [ "$strobes" = 4 ] && [ "$wrong" = 0 ]; then
  pass "session: 4 strobe pulses of 50 ms (49-80 ms by the emulator's clock)"
else
  fail "session: $strobes strobe pulses, $wrong not 50 ms: $(echo $pulses) us"
fi

# status_reads NAME VALUE: every status read of the case gave the register the emulator's wires make.
status_reads() {
  local reads others
  reads=$(traced "$1" | grep -c ' in 0x379 ' || true)
  others=$(traced "$1" | grep ' in 0x379 ' | grep -vc " $2\$" || true)
  if [ "$reads" -gt 0 ] && [ "$others" = 0 ]; then
    pass "$1: $reads status reads gave $2"
  else
    fail "$1: $others of $reads status reads did not give $2"
  fi
}
# SLCT and ACK high: 0x50 on the lines, BUSY low reads as bit 7 set.
status_reads session 0xD0
echo "FT2232H, status reads follow the wires:"
expect_rc status 0
# ERROR, PE and BUSY high: 0xA8 on the lines, BUSY high reads as bit 7 clear.
status_reads status 0x28

echo "FT2232H, self-test:"
expect_rc self-test-plug 0
expect_line self-test-plug "passed: 5 of 5 wires ok"
lacks=$(case_lines self-test-plug err | grep -c '^inpout32: .* board: no ' || true)
[ "$lacks" = 0 ] && pass "self-test-plug: an FT2232H lacks no line and says none" ||
  fail "self-test-plug: an FT2232H said $lacks times that it lacks lines"
expect_rc self-test-open 1
expect_line self-test-open "D4 (pin 6) -> BUSY (pin 11): stuck at 1"
expect_line self-test-open "FAILED: 0 of 5 wires ok"

# What each access costs, by the emulator's clock from one request to the next: the self-test repeats a data
# write (A bulk out), a data read (A read pins) and a status read (B bulk out, answered on B's bulk in).
costs=$(pins ft2232h | awk '
  substr($0, index($0, " ") + 1) == "mark self-test-start" { inside = 1; next }
  substr($0, index($0, " ") + 1) == "mark self-test-end" { inside = 0 }
  inside && ($2 == "pins" || $2 == "read") {
    if (kind != "") { us = ($1 - since) / 1000; if (!(kind in low) || us < low[kind]) low[kind] = us
      if (us > high[kind]) high[kind] = us }
    kind = $2 == "pins" ? "data write" : $3 == "A" ? "data read" : "status read"; since = $1 }
  END { for (k in low) printf "%s %d-%d us; ", k, low[k], high[k] }')
echo "  costs per access under QEMU TCG: ${costs%; }"

echo "FT2232H, ftdi_sio:"
for moment in "plugged:A B" "held:- -" "released:A B"; do
  state=$(sio "${moment%%:*}")
  [ "$state" = "${moment#*:}" ] && pass "${moment%%:*}: ftdi_sio holds \"$state\"" ||
    fail "${moment%%:*}: ftdi_sio holds \"$state\", wanted \"${moment#*:}\""
done

echo "refusals:"
refusal plain-user "permission denied on /dev/bus/usb/001/002 (FTDI board 0403:6010)" \
  "/usr/lib/udev/rules.d/60-kelvo-lpt-ftdi.rules"
refusal busy "the FTDI board is busy: another program holds it" "fuser -v /dev/bus/usb/"
refusal no-board "no FTDI board found" "lsusb must list it"

echo "FT2232H unplugged mid-run:"
expect_rc unplugged-mid-run 0
gone=$(case_lines unplugged-mid-run err | grep -c '^inpout32: the FTDI board is gone (' || true)
[ "$gone" = 1 ] && pass "unplugged-mid-run: one line says the board is gone, and the run ends as it should" ||
  fail "unplugged-mid-run: $gone lines say the board is gone, wanted 1"

echo "FT232R:"
expect_rc ft232r-session 0
wanted=$(echo "pins A 0x00"
  traced ft232r-session | while read -r ms access address value; do
    if [ "$access $address" = "out 0x378" ]; then printf 'pins A 0x%02x\n' $((value)); fi
  done)
got=$(logged_between ft232r session-start session-end | cut -d' ' -f2-)
[ -n "$got" ] && [ "$wanted" = "$got" ] && pass "ft232r-session: the data writes reached the 8 pins, and nothing else" ||
  fail "ft232r-session: the pins did not get the traced data writes"
status_reads ft232r-session 0x78
missing="inpout32: FT232R board: no control lines (pins 1, 14, 16, 17: writes are kept but reach no pin) and no status lines (pins 10-13, 15: they read high)"
# says_once_what_it_lacks NAME: the case's standard error names the FT232R's missing lines once.
says_once_what_it_lacks() {
  local said
  said=$(case_lines "$1" err | grep -cxF "$missing" || true)
  [ "$said" = 1 ] && pass "$1: says once which lines the board lacks" ||
    fail "$1: said $said times which lines the board lacks"
}
expect_rc ft232r-self-test 1
says_once_what_it_lacks ft232r-self-test
expect_rc ft232r-verbose 0
says_once_what_it_lacks ft232r-verbose

if [ $failures -gt 0 ]; then
  echo "tests/usb: FAILED, $failures checks (console: $run/console.txt)"
  exit 1
fi
echo "tests/usb: passed"
