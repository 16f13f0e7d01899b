#!/usr/bin/env bash
# A disk that does not fill is told. On btrfs mounted with compression,
# zeros take next to no room: a run of 64 MiB leaves the disk's free room
# almost where it was, and the probe shows the box that says so. On a disk
# that keeps every byte (a tmpfs of the same size) there is no such box.
#
#   not_full.sh PROBE [RUNNER...]     RUNNER starts it, e.g. Wine
# Exits 0 (passed), 77 (skipped, with the reason) or 1 (failed).
set -u
probe=$1
shift

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: mounting a disk needs root"
  exit 77
fi
for tool in mkfs.btrfs losetup; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (packages btrfs-progs, mount)"; exit 77; }
done
base=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-notfull.XXXXXX") || exit 1
loop=
cleanup() {
  mountpoint -q "$base/disk" && umount "$base/disk"
  [ -n "$loop" ] && losetup -d "$loop"
  rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir "$base/disk"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}
# run: the probe on the mounted disk, 64 chunks of a 1 GiB run.
run() {
  cp "$probe" "$base/disk/" || exit 1
  timeout 120 "$@" "$base/disk/$(basename "$probe")" 1 relleno.bin 64 | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8
}

truncate -s 256M "$base/btrfs.img" && mkfs.btrfs -q "$base/btrfs.img" >/dev/null 2>&1 ||
  { echo "SKIP: mkfs.btrfs cannot make a small disk here"; exit 77; }
loop=$(losetup -f --show "$base/btrfs.img") || { echo "SKIP: no loop device here"; exit 77; }
mount -o compress=zstd "$loop" "$base/disk" 2>/dev/null || { echo "SKIP: cannot mount btrfs with compression here"; exit 77; }
out=$(run "$@")
grep -qx "written 64 ondisk 64 notwritten 0 diskfull 0 attempted 64" <<<"$out" || fail "the compressed run said '$out'"
notfull=$(sed -n 's/^notfull: //p' <<<"$out")
grep -Eqx "El disco solo ocupó [0-9]+ MiB por los 64 MiB escritos: comprime o no guarda los ceros, así que no está lleno\." \
  <<<"$notfull" || fail "on compressing btrfs the box said '$notfull'"
[ $status = 0 ] && echo "passed on btrfs with compression: $notfull"
umount "$base/disk"
losetup -d "$loop"
loop=

mount -t tmpfs -o size=256m colmatron-notfull "$base/disk" || { echo "SKIP: cannot mount a tmpfs here"; exit 77; }
out=$(run "$@")
grep -qx "notfull: " <<<"$out" || fail "on a tmpfs, which keeps every byte, the probe said '$out'"
[ $status = 0 ] && echo "passed on tmpfs: no box"
exit $status
