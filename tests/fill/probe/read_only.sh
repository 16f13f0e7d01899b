#!/usr/bin/env bash
# A run on a read-only disk ends at its first chunk and says why, instead of
# moving the bar through a run that writes nothing. The disk is a small
# tmpfs that holds the probe (and, in the second case, an earlier filler
# file of the name), remounted read-only: the box names the reason Wine
# gives a read-only file system (access denied), and nothing on the disk
# changes.
#
#   read_only.sh PROBE [RUNNER...]     RUNNER starts it, e.g. Wine
# Exits 0 (passed), 77 (skipped, with the reason) or 1 (failed).
set -u
probe=$1
shift
. "$(dirname "$0")/small_disk.bash"
small_disk_folder ro "mounting a read-only disk needs root (a read-only folder does not stop root)"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}
probe_kib=$((($(stat -c %s "$probe") + 4095) / 4096 * 4))
for earlier in none filler; do
  mountpoint -q "$disk" && umount "$disk"
  if ! mount -t tmpfs -o size=$((probe_kib + 4 * 1024))k colmatron-ro "$disk"; then
    echo "SKIP: cannot mount a tmpfs here"
    exit 77
  fi
  cp "$probe" "$disk/" || exit 1
  if [ $earlier = filler ]; then
    { head -c $((chunk - 1)) /dev/zero; printf '\007'; } >"$disk/relleno.bin"
  fi
  before=$(cd "$disk" && sha256sum -- * | sort)
  mount -o remount,ro "$disk" || { echo "SKIP: cannot remount the tmpfs read-only"; exit 77; }

  out=$(timeout 120 "$@" "$disk/$(basename "$probe")" 10 relleno.bin | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8)
  expected="written 0 ondisk 0 notwritten 1 diskfull 0 attempted 1
box: No se pudo escribir «relleno.bin»: acceso denegado.
notfull: "
  [ "$out" = "$expected" ] || fail "with earlier file '$earlier' the probe said '$out', not '$expected'"
  after=$(cd "$disk" && sha256sum -- * | sort)
  [ "$after" = "$before" ] || fail "the read-only disk changed (earlier file '$earlier')"
  [ $status = 0 ] && echo "passed (earlier file: $earlier): $(tr '\n' ' ' <<<"$out")"
done
exit $status
