# What the guests' /init scripts share, sourced first: busybox, the mounts, the users (kelvo is in no group
# that reaches a device), and running a case with its exit status and output between markers on the console.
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
printf 'root:x:0:\nlp:x:7:\nplugdev:x:46:\nkelvo:x:1000:\n' >/etc/group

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

# A user who is not in group lp or plugdev.
as_plain_user() { su -p -s /bin/sh kelvo -c "$*"; }

# await TEST: up to 5 s for the test to hold.
await() {
  tries=0
  while ! test "$@" && [ $tries -lt 100 ]; do
    usleep 50000
    tries=$((tries + 1))
  done
}
