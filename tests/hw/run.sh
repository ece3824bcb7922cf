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
cache=$work/debs
mkdir -p "$cache"

say() { echo "tests/hw: $*"; }
skip() {
  say "SKIPPED, the real-port test did not run: $*"
  exit 0
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
bash "$here/../../scripts/deps.sh" qemu-system-x86 cpio >"$work/apt.log" 2>&1 ||
  skip "cannot install qemu-system-x86 and cpio (see $work/apt.log)"

# The guest's kernel and busybox, fetched as packages (installing busybox-static would remove busybox).
kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
if [ -z "$kernel_package" ]; then
  $sudo apt-get update -qq >"$work/apt.log" 2>&1 || true
  kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
fi
[ -n "$kernel_package" ] || skip "the archive names no linux-image-amd64 kernel"
# fetch PACKAGE: sets fetched to its .deb in the cache, downloading it only when the cache lacks that version.
fetch() {
  local package=$1 version
  version=$(apt-cache policy "$package" | awk '/Candidate:/ { print $2 }' | sed 's/.*://')
  fetched=$(ls "$cache/${package}_"*"${version}_amd64.deb" 2>/dev/null | head -1 || true)
  [ -n "$fetched" ] && return
  say "downloading $package"
  rm -f "$cache/${package}_"*.deb
  # Package lists older than the archive name versions it no longer has: refresh them once.
  (cd "$cache" && apt-get download -q "$package" >"$work/download.log" 2>&1) ||
    { $sudo apt-get update -qq >>"$work/download.log" 2>&1 &&
      (cd "$cache" && apt-get download -q "$package" >>"$work/download.log" 2>&1); } ||
    skip "cannot download $package (see $work/download.log)"
  fetched=$(ls "$cache/${package}_"*.deb | head -1)
}
fetch "$kernel_package"
kernel_deb=$fetched
fetch busybox-static
busybox_deb=$fetched

release=${kernel_package#linux-image-}
kernel=$work/kernel-$release
if [ ! -f "$kernel/done" ]; then
  say "unpacking $kernel_package"
  rm -rf "$kernel" && mkdir -p "$kernel/x"
  # Only what the guest needs; Debian 12's modules are not compressed.
  dpkg-deb --fsys-tarfile "$kernel_deb" | tar -x -C "$kernel/x" --wildcards './boot/vmlinuz-*' \
    '*/parport/parport.ko' '*/parport/parport_pc.ko' '*/char/ppdev.ko' '*/char/lp.ko'
  mv "$kernel"/x/boot/vmlinuz-* "$kernel/vmlinuz"
  find "$kernel/x" -name '*.ko' -exec mv {} "$kernel/" \;
  rm -rf "$kernel/x"
  touch "$kernel/done"
fi

# The initramfs: static busybox, the project's programs with the libraries ldd names, the modules, /init.
root=$work/root
rm -rf "$root" && mkdir -p "$root/bin" "$root/opt/kelvo" "$root/lib/modules"
dpkg-deb --fsys-tarfile "$busybox_deb" | tar -x -O ./bin/busybox >"$root/bin/busybox"
chmod 0755 "$root/bin/busybox"
for program in lptrun lptsim libinpout32.so; do
  cp "$build/bin/$program" "$root/opt/kelvo/"
  ldd "$build/bin/$program" | awk '/=> \// { print $3 } /^\t\/lib/ { print $1 }' | while read -r lib; do
    mkdir -p "$root$(dirname "$lib")"
    cp -L -n "$lib" "$root$lib"
  done
done
cp "$kernel"/*.ko "$root/lib/modules/"
cp "$here/session.par" "$here/hold.par" "$root/opt/kelvo/"
cp "$here/init.sh" "$root/init"
chmod 0755 "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet) >"$work/initramfs.cpio"

run=$work/run
rm -rf "$run" && mkdir -p "$run"
boot() {
  local accel=$1 deadline=$2
  rm -f "$run"/*
  : >"$run/printer.out"
  timeout "$deadline" qemu-system-x86_64 -machine pc,accel="$accel" -m 512 -nodefaults -no-reboot -display none \
    -kernel "$kernel/vmlinuz" -initrd "$work/initramfs.cpio" \
    -append "console=ttyS0 quiet loglevel=1 panic=-1" -serial "file:$run/console.log" \
    -chardev "file,id=lp,path=$run/printer.out" -device isa-parallel,chardev=lp \
    -trace 'parallel_ioport_*' -D "$run/trace.log" -msg timestamp=on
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
