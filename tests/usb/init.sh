#!/bin/busybox sh
# The guest's /init for the USB test: loads the USB stack with vhci_hcd and ftdi_sio, plugs in the emulated
# FTDI chip (an FT2232H, later an FT232R) and runs each case, printing its exit status and output between
# markers on the console, then the emulator's pin logs, for the host to check. Powers off.
. /opt/kelvo/cases.sh

for module in usb-common usbcore usbip-core vhci-hcd usbserial ftdi_sio; do
  insmod $modules/$module.ko
done
sio=/sys/bus/usb/drivers/ftdi_sio
ftdi() { env KELVO_LPT_PORT=ftdi "$@"; }

# plug CHIP PORT INTERFACES: starts the emulator on the vhci port and waits for ftdi_sio to take the last
# of the chip's interfaces.
plug() {
  log=/tmp/pins-$1.log commands=/tmp/emu-$1
  mkfifo $commands
  : >$log
  $kelvo/ftdi-emu --chip $1 --commands $commands --log $log --lifetime 100 --port $2 &
  device=1-$(($2 + 1))
  await -e $sio/$device:1.$(($3 - 1))
}
# emu COMMAND: hands the emulator a command and waits until it has done it.
marks=0
emu() {
  marks=$((marks + 1))
  printf '%s\nmark %s\n' "$*" $marks >$commands
  await_mark() { grep -q " mark $marks\$" $log; }
  tries=0
  while ! await_mark && [ $tries -lt 100 ]; do usleep 50000; tries=$((tries + 1)); done
}
# Which interfaces ftdi_sio holds, as "A B" with "-" for one it does not.
sio_state() {
  state=""
  for interface in 0:A 1:B; do
    [ -e $sio/$device:1.${interface%:*} ] && state="$state ${interface#*:}" || state="$state -"
  done
  echo "@@sio $1$state"
}
# The run loses its board: unplugged 0.3 s after it took the board, into a 2 s run that must go on to its end.
unplug_mid_run() {
  timeout 20 env KELVO_LPT_PORT=ftdi $kelvo/lptrun $kelvo/long.par &
  run=$!
  await ! -e $sio/$device:1.1
  usleep 300000
  emu unplug
  wait $run
}

plug ft2232h 0 2
sio_state plugged
# The board as lptrun --ports lists it, and the board taken by the device string it lists: listing leaves
# both interfaces with ftdi_sio.
case_ ports $kelvo/lptrun --ports
sio_state listed
listed=$(awk '$1 == "ftdi" { print $2 }' /tmp/out)
case_ by-listed-device env KELVO_LPT_PORT=ftdi KELVO_LPT_DEVICE="$listed" $kelvo/lptrun --ports
case_ by-listed-device-run env KELVO_LPT_PORT=ftdi KELVO_LPT_DEVICE="$listed" $kelvo/lptrun --trace $kelvo/session.par
case_ ports-plain-user as_plain_user env KELVO_LPT_SIM_FILE=/tmp/plain-sim-port $kelvo/lptrun --ports
emu wires B high 0x0a
emu mark session-start
case_ session ftdi $kelvo/lptrun --trace $kelvo/session.par
emu mark session-end
emu wires B high 0x15
case_ status ftdi $kelvo/lptrun --trace $kelvo/status.par
emu loopback on
emu mark self-test-start
case_ self-test-plug ftdi $kelvo/lptrun --self-test
emu mark self-test-end
emu loopback off
case_ self-test-open ftdi $kelvo/lptrun --self-test
case_ plain-user as_plain_user env KELVO_LPT_PORT=ftdi $kelvo/lptrun --trace $kelvo/session.par

# A run that holds the board for 2 s and ends as runs do.
timeout 20 env KELVO_LPT_PORT=ftdi $kelvo/lptrun $kelvo/hold.par >/dev/null 2>&1 &
holder=$!
await ! -e $sio/$device:1.1
sio_state held
case_ busy ftdi $kelvo/lptrun --trace $kelvo/session.par
wait $holder
await -e $sio/$device:1.1
sio_state released

case_ unplugged-mid-run unplug_mid_run
case_ no-board ftdi $kelvo/lptrun --trace $kelvo/session.par

plug ft232r 1 1
case_ ft232r-ports $kelvo/lptrun --ports
emu mark session-start
case_ ft232r-session ftdi $kelvo/lptrun --trace $kelvo/session.par
emu mark session-end
case_ ft232r-self-test ftdi $kelvo/lptrun --self-test
case_ ft232r-verbose ftdi $kelvo/lptrun --verbose $kelvo/status.par

sed 's/^/@@pins-ft2232h /' /tmp/pins-ft2232h.log
sed 's/^/@@pins-ft232r /' /tmp/pins-ft232r.log
echo "@@done"
sync
poweroff -f
