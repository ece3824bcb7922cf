#!/usr/bin/env bash
# The USB board test: boots the real-port test's Debian guest with the kernel's USB stack, its USB/IP host
# driver (vhci_hcd) and ftdi_sio; ftdi-emu plugs an emulated FT2232H, then an FT232R, into it, and lptrun
# drives them through the real libftdi1 and libusb. The host checks the cases' output against the emulator's
# pin log. Usage: tests/usb/run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: tests/usb/run.sh BUILD_DIR}" && pwd)
work=$build/usb

say() { echo "tests/usb: $*"; }
skip() {
  say "SKIPPED, the USB board test did not run: $*"
  exit 0
}

hw=$here/../hw
source "$hw/guest.sh"
guest_prepare usb/common/usb-common.ko usb/core/usbcore.ko usb/usbip/usbip-core.ko usb/usbip/vhci-hcd.ko \
  usb/serial/usbserial.ko usb/serial/ftdi_sio.ko
guest_programs=(lptrun libinpout32.so ftdi-emu)
guest_initramfs "$here/init.sh" "$hw/cases.sh" "$hw/session.par" "$here/hold.par" "$here/status.par" "$here/long.par"

say "booting the guest (QEMU TCG)"
started=$SECONDS
guest_boot tcg 150 || { tail -20 "$run/console.log"; say "FAILED: QEMU did not finish in 150 s"; exit 1; }
say "guest booted and ran its cases in $((SECONDS - started)) s"

bash "$here/check.sh" "$run"
