#!/bin/busybox sh
# The guest's /init: loads the port drivers step by step and runs each case, printing its exit status,
# standard output and standard error between markers on the console for the host to check. Powers off.
/bin/busybox --install -s /bin
export PATH=/bin HOME=/root XDG_RUNTIME_DIR=/run/user0 LD_LIBRARY_PATH=
mkdir -p /proc /sys /dev /tmp /run/user0 /root /etc
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
chmod 0700 /run/user0
chmod 1777 /tmp

kelvo=/opt/kelvo
modules=/lib/modules
printf 'root:x:0:0::/root:/bin/sh\nkelvo:x:1000:1000::/tmp:/bin/sh\n' >/etc/passwd
printf 'root:x:0:\nlp:x:7:\nkelvo:x:1000:\n' >/etc/group

# case_ NAME COMMAND...: runs the command and reports its exit status and what it printed.
case_() {
  name=$1; shift
  "$@" >/tmp/out 2>/tmp/err </dev/null
  rc=$?
  echo "@@case $name rc=$rc"
  sed 's/^/@@out /' /tmp/out
  sed 's/^/@@err /' /tmp/err
  echo "@@end $name"
}

hw() { env KELVO_LPT_PORT=hw "$@"; }
# A user who is not in group lp.
as_plain_user() { su -p -s /bin/sh kelvo -c "$*"; }

# await TEST: up to 5 s for the test to hold.
await() {
  tries=0
  while ! test "$@" && [ $tries -lt 100 ]; do
    usleep 50000
    tries=$((tries + 1))
  done
}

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
