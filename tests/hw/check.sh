#!/usr/bin/env bash
# Checks, from the host, what the guest's cases printed against what reached QEMU's parallel port: its trace of
# register accesses and the file behind its chardev. Usage: tests/hw/check.sh RUN_DIR
set -euo pipefail
run=$1
source "$(dirname "$0")/checks.sh"
grep -q '^@@done' "$run/console.txt" || fail "the guest did not run every case (see $run/console.txt)"

echo "refusals:"
refusal no-driver "no parallel port found" "sudo modprobe -a parport_pc ppdev"
refusal no-ppdev-plain-user "cannot open parallel port parport0: /dev/parport0 is missing" "sudo modprobe ppdev"
refusal no-such-device 'no parallel port "parport7" (found: parport0)' "set KELVO_LPT_DEVICE to one of them"
refusal bad-port-kind 'KELVO_LPT_PORT="lpt1" is not a port kind' "set KELVO_LPT_PORT to sim"
refusal plain-user "permission denied on /dev/parport0" "sudo usermod -aG lp \$USER"
refusal held-by-program "parallel port parport0 is busy: another program holds it" "fuser -v /dev/parport0"
refusal held-by-lp "parallel port parport0 is busy: the printer driver lp holds it" "sudo modprobe -r lp"

# QEMU's accesses, in order: time in microseconds, r|w, register offset, value.
q_time=() q_dir=() q_reg=() q_val=()
while read -r seconds micros dir reg val; do
  q_time+=($((seconds * 1000000 + 10#$micros)))
  q_dir+=("$dir")
  q_reg+=($((reg)))
  q_val+=($((val)))
done < <(sed -n 's/^[0-9]*@\([0-9]*\)\.\([0-9]*\):parallel_ioport_\(read\|write\) .* addr \(0x[0-9a-f]*\) val \(0x[0-9a-f]*\)$/\1 \2 \3 \4 \5/p' \
  "$run/trace.log" | sed 's/ read / r /; s/ write / w /')
[ ${#q_time[@]} -gt 0 ] || fail "QEMU traced no port access (see $run/trace.log)"
q=0 # the next QEMU access not yet matched

# match_run NAME KERNEL_BITS: every access lptrun traced in case NAME reached QEMU's register, in order, with
# its value; control writes carry KERNEL_BITS too (the kernel keeps the IRQ enable, bit 4). Extra control
# writes of the kernel and of a data direction change may come between. Sets matched_time for each access.
matched_time=()
match_run() {
  local name=$1 kernel_bits=$2 first=1 problems=0 count=0
  matched_time=()
  local ms access address value dir reg want
  while read -r ms access address value; do
    reg=$((address - 0x378))
    want=$((value))
    [ "$access" = out ] && dir=w || dir=r
    [ "$dir" = w ] && [ $reg = 2 ] && want=$(((value & 0x2F) | kernel_bits))
    local skipped=0 found=0
    while [ $q -lt ${#q_time[@]} ]; do
      if [ "${q_dir[q]}" = "$dir" ] && [ "${q_reg[q]}" = $reg ]; then
        if [ "${q_val[q]}" = $want ]; then
          found=1
          break
        fi
        # Before a run's first access come the BIOS's, the probe's and the claim's; within a run only extra
        # control writes may come between.
        if [ $first = 0 ] && { [ $dir != w ] || [ $reg != 2 ] || [ $skipped -ge 4 ]; }; then
          break
        fi
        skipped=$((skipped + 1))
      fi
      q=$((q + 1))
    done
    if [ $found = 1 ]; then
      matched_time+=("${q_time[q]}")
      q=$((q + 1))
    else
      matched_time+=(0)
      problems=$((problems + 1))
      [ $problems -le 3 ] && echo "         not seen by QEMU as $(printf '%s 0x%02x' $dir $want) at register $reg: $ms $access $address $value"
    fi
    first=0
    count=$((count + 1))
  done < <(case_lines "$name" out | grep -E '^[0-9]+ (out|in) 0x37[89A] 0x[0-9A-F]{2}$')
  if [ $count -gt 0 ] && [ $problems = 0 ]; then
    pass "$name: all $count accesses lptrun traced reached QEMU's registers with their values"
  else
    fail "$name: $problems of $count traced accesses did not reach QEMU as traced"
  fi
}

# Every SEND_DATA strobe, from the control write that sets STROBE to the next one, by QEMU's clock.
check_strobes() {
  local name=$1 i=0 pulses=0 wrong=0 us
  local -a controls=()
  mapfile -t controls < <(case_lines "$name" out | grep -E '^[0-9]+ (out|in) 0x37[89A] 0x[0-9A-F]{2}$' |
    awk '{ print ($2 == "out" && $3 == "0x37A") ? $4 : "-" }')
  for ((i = 0; i + 1 < ${#controls[@]}; i++)); do
    [ "${controls[i]}" != - ] && (( (controls[i] & 1) == 1 )) && [ "${controls[i + 1]}" != - ] || continue
    us=$((matched_time[i + 1] - matched_time[i]))
    pulses=$((pulses + 1))
    if [ $us -lt 49000 ] || [ $us -gt 80000 ]; then
      wrong=$((wrong + 1))
      echo "         strobe $pulses lasted $us us"
    fi
  done
  if [ $pulses -gt 0 ] && [ $wrong = 0 ]; then
    pass "$name: $pulses strobe pulses of 50 ms (49-80 ms by QEMU's clock)"
  else
    fail "$name: $wrong of $pulses strobe pulses not 50 ms"
  fi
}

echo "direct I/O (root, no ppdev):"
expect_rc direct-io 0
match_run direct-io 0x00
check_strobes direct-io
echo "ppdev:"
expect_rc ppdev 0
match_run ppdev 0x10
check_strobes ppdev
echo "self-test on the real port (no plug):"
expect_rc self-test 1
match_run self-test 0x10
expect_line self-test "data register read-back: ok"
# QEMU's status lines follow no plug (ACK and BUSY change as it emulates a printer): no wire is right.
wires=$(case_lines self-test out |
  grep -cE '^D[0-4] \(pin [0-9]+\) -> [A-Z]+ \(pin [0-9]+\): (stuck at [01]|crossed with D[0-4] \(pin [0-9]\)|follows no single data line)$' ||
  true)
[ "$wires" = 5 ] && pass "self-test: 5 wires reported, none ok" || fail "self-test: $wires wires reported wrong, wanted 5"
expect_line self-test "FAILED: 0 of 5 wires ok"
echo "self-test on the simulated port in the guest (loopback on):"
expect_rc sim-self-test 0
expect_line sim-self-test "passed: 5 of 5 wires ok"

# The session strobes K, L and P with INIT high and SELECT IN low, and X with INIT low, which QEMU does not
# print; it ran on direct I/O and on ppdev.
echo "printer output:"
printed=$(cat "$run/printer.out")
[ "$printed" = KLPKLP ] && pass "QEMU's chardev file holds KLPKLP" || fail "QEMU's chardev file holds \"$printed\", wanted KLPKLP"

if [ $failures -gt 0 ]; then
  echo "tests/hw: FAILED, $failures checks (console: $run/console.txt, QEMU trace: $run/trace.log)"
  exit 1
fi
echo "tests/hw: passed"
