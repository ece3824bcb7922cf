# The emulated PC's pieces that the guest tests share, sourced by their run.sh after setting:
#   build (the build folder), work (the test's own folder under it), and say/skip functions.
# guest_prepare MODULE_PATH...   installs QEMU, fetches Debian's kernel and busybox (one package cache for all
#                                guest tests), unpacks the kernel and the named modules into $kernel
# guest_initramfs INIT FILE...   an initramfs at $work/initramfs.cpio: static busybox, the project's programs
#                                with the libraries ldd names, the modules, FILE... in /opt/kelvo, INIT as /init
# guest_boot ACCEL DEADLINE QEMU_ARG...  boots it, the console in $run/console.log

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
cache=$build/hw/debs
run=$work/run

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

guest_prepare() {
  mkdir -p "$cache" "$work"
  bash "$here/../../scripts/deps.sh" qemu-system-x86 cpio >"$work/apt.log" 2>&1 ||
    skip "cannot install qemu-system-x86 and cpio (see $work/apt.log)"
  # The guest's kernel and busybox, fetched as packages (installing busybox-static would remove busybox).
  local kernel_package
  kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
  if [ -z "$kernel_package" ]; then
    $sudo apt-get update -qq >"$work/apt.log" 2>&1 || true
    kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
  fi
  [ -n "$kernel_package" ] || skip "the archive names no linux-image-amd64 kernel"
  fetch "$kernel_package"
  local kernel_deb=$fetched
  fetch busybox-static
  busybox_deb=$fetched

  kernel=$work/kernel-${kernel_package#linux-image-}
  if [ ! -f "$kernel/done" ]; then
    say "unpacking $kernel_package"
    rm -rf "$kernel" && mkdir -p "$kernel/x"
    # Only what the guest needs; Debian 12's modules are not compressed.
    local patterns=() module
    for module in "$@"; do patterns+=("*/$module"); done
    dpkg-deb --fsys-tarfile "$kernel_deb" | tar -x -C "$kernel/x" --wildcards './boot/vmlinuz-*' "${patterns[@]}"
    mv "$kernel"/x/boot/vmlinuz-* "$kernel/vmlinuz"
    find "$kernel/x" -name '*.ko' -exec mv {} "$kernel/" \;
    rm -rf "$kernel/x"
    touch "$kernel/done"
  fi
}

guest_initramfs() {
  local init=$1 program lib root=$work/root
  shift
  rm -rf "$root" && mkdir -p "$root/bin" "$root/opt/kelvo" "$root/lib/modules"
  dpkg-deb --fsys-tarfile "$busybox_deb" | tar -x -O ./bin/busybox >"$root/bin/busybox"
  chmod 0755 "$root/bin/busybox"
  for program in "${guest_programs[@]}"; do
    cp "$build/bin/$program" "$root/opt/kelvo/"
    ldd "$build/bin/$program" | awk '/=> \// { print $3 } /^\t\/lib/ { print $1 }' | while read -r lib; do
      mkdir -p "$root$(dirname "$lib")"
      cp -L -n "$lib" "$root$lib"
    done
  done
  cp "$kernel"/*.ko "$root/lib/modules/"
  cp "$@" "$root/opt/kelvo/"
  cp "$init" "$root/init"
  chmod 0755 "$root/init"
  (cd "$root" && find . | cpio -o -H newc --quiet) >"$work/initramfs.cpio"
  rm -rf "$run" && mkdir -p "$run"
}

guest_boot() {
  local accel=$1 deadline=$2
  shift 2
  timeout "$deadline" qemu-system-x86_64 -machine pc,accel="$accel" -m 512 -nodefaults -no-reboot -display none \
    -kernel "$kernel/vmlinuz" -initrd "$work/initramfs.cpio" \
    -append "console=ttyS0 quiet loglevel=1 panic=-1" -serial "file:$run/console.log" -msg timestamp=on "$@"
}
