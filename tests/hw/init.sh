#!/bin/busybox sh
# The guest's /init: loads the port drivers step by step and runs each case, printing its exit status,
# standard output and standard error between markers on the console for the host to check. Powers off.
. /opt/kelvo/cases.sh

hw() { env KELVO_LPT_PORT=hw "$@"; }

# No port driver at all.
case_ no-driver hw $kelvo/lptrun --trace $kelvo/session.par

insmod $modules/parport.ko
insmod $modules/parport_pc.ko io=0x378 irq=7
# The port driver without its user-space driver: root falls back to direct I/O, a plain user cannot.
case_ direct-io hw $kelvo/lptrun --trace $kelvo/session.par
case_ no-ppdev-plain-user as_plain_user env KELVO_LPT_PORT=hw $kelvo/lptrun --trace $kelvo/session.par

insmod $modules/ppdev.ko
case_ ppdev hw $kelvo/lptrun --trace $kelvo/session.par
case_ self-test hw $kelvo/lptrun --trace --self-test
case_ no-such-device hw env KELVO_LPT_DEVICE=parport7 $kelvo/lptrun --trace $kelvo/session.par
case_ bad-port-kind env KELVO_LPT_PORT=lpt1 $kelvo/lptrun --trace $kelvo/session.par
case_ plain-user as_plain_user env KELVO_LPT_PORT=hw $kelvo/lptrun --trace $kelvo/session.par

# A second program while the first holds the port.
env KELVO_LPT_PORT=hw $kelvo/lptrun $kelvo/hold.par >/dev/null 2>&1 &
holder=$!
await -d /proc/sys/dev/parport/parport0/devices/ppdev0
case_ held-by-program hw $kelvo/lptrun --trace $kelvo/session.par
kill $holder
wait $holder 2>/dev/null
await ! -d /proc/sys/dev/parport/parport0/devices/ppdev0

insmod $modules/lp.ko
case_ held-by-lp hw $kelvo/lptrun --trace $kelvo/session.par

# The simulated port in the same guest, with a loopback plug.
$kelvo/lptsim loopback on >/dev/null
case_ sim-self-test $kelvo/lptrun --self-test

echo "@@done"
sync
poweroff -f
