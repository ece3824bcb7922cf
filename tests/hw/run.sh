#!/usr/bin/env bash
# The real-port test: boots a Debian guest kernel in QEMU with an ISA parallel port on a host file, runs
# lptrun on it under the real port drivers (parport, parport_pc, ppdev, lp), and checks from the host what
# reached QEMU's port. Usage: tests/hw/run.sh BUILD_DIR [--kvm]
# TCG by default: a machine's KVM may be a paravirtual one on which a stock kernel hangs. --kvm tries KVM
# under a deadline and falls back to TCG.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: tests/hw/run.sh BUILD_DIR [--kvm]}" && pwd)
try_kvm=0
[ "${2:-}" = "--kvm" ] && try_kvm=1
work=$build/hw

say() { echo "tests/hw: $*"; }
skip() {
  say "SKIPPED, the real-port test did not run: $*"
  exit 0
}

source "$here/guest.sh"
guest_prepare parport/parport.ko parport/parport_pc.ko char/ppdev.ko char/lp.ko
guest_programs=(lptrun lptsim libinpout32.so)
guest_initramfs "$here/init.sh" "$here/cases.sh" "$here/session.par" "$here/hold.par"

boot() {
  rm -f "$run"/*
  : >"$run/printer.out"
  guest_boot "$@" -chardev "file,id=lp,path=$run/printer.out" -device isa-parallel,chardev=lp \
    -trace 'parallel_ioport_*' -D "$run/trace.log"
}
booted=0
if [ "$try_kvm" = 1 ]; then
  if [ -w /dev/kvm ]; then
    say "booting the guest with KVM (30 s at most)"
    started=$SECONDS
    boot kvm 30 && grep -q '^@@done' "$run/console.log" && booted=1 || say "KVM did not finish; falling back to TCG"
  else
    say "no KVM here (/dev/kvm); using TCG"
  fi
fi
if [ "$booted" = 0 ]; then
  say "booting the guest (QEMU TCG)"
  started=$SECONDS
  boot tcg 120 || { tail -20 "$run/console.log"; say "FAILED: QEMU did not finish in 120 s"; exit 1; }
fi
say "guest booted and ran its cases in $((SECONDS - started)) s"

bash "$here/check.sh" "$run"
