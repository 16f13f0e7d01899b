#!/usr/bin/env bash
# A fill that meets a full disk. The probe runs from a small tmpfs that holds
# it, four chunks and half of a fifth: the run must end at the chunk that
# did not fit, count the four written and that one not written, try no
# chunk after it, leave a file of the four whole chunks, and say four in
# its box. Then the disk is full at the open, with no inode left.
#
#   disk_full.sh PROBE [RUNNER...]     RUNNER starts it, e.g. Wine
# Exits 0 (passed), 77 (skipped, with the reason) or 1 (failed).
set -u
probe=$1
shift
. "$(dirname "$0")/small_disk.bash"
small_disk_folder full "mounting a small disk needs root"

probe_kib=$((($(stat -c %s "$probe") + 4095) / 4096 * 4))
if ! mount -t tmpfs -o size=$((probe_kib + 4 * 1024 + 512))k colmatron-full "$disk"; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
cp "$probe" "$disk/" || exit 1
free=$(($(stat -f -c '%a * %S' "$disk")))
fits=$((free / chunk))
# The last bytes of the first chunks, from generator state 0.
draws=(1 9 220 52 70 172 82 42)
if [ "$fits" -lt 1 ] || [ "$fits" -gt ${#draws[@]} ]; then
  echo "FAIL: the small disk has $free bytes free after the probe, room for $fits chunks"
  exit 1
fi

out=$(timeout 120 "$@" "$disk/$(basename "$probe")" 1 filler.bin | tr -d '\r')
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
expected="written $fits ondisk $fits notwritten 1 diskfull 1 attempted $((fits + 1))"
[ "$(head -n1 <<<"$out")" = "$expected" ] || fail "the probe said '$out', not '$expected'"
box="box: Disco lleno: escritos $fits de 1024 MiB."
[ "$(sed -n 2p <<<"$out")" = "$box" ] || fail "the probe said '$out', not '$box'"

file=$disk/filler.bin
size=$(stat -c %s "$file" 2>/dev/null || echo none)
[ "$size" = $((fits * chunk)) ] || fail "the file holds $size bytes, not $fits whole chunks"
for ((k = 0; k < fits; k++)); do
  cmp -s -n $((chunk - 1)) -i $((k * chunk)):0 "$file" /dev/zero || fail "chunk $k is not all zero before its last byte"
  last=$(od -An -tu1 -j $((k * chunk + chunk - 1)) -N1 "$file" | tr -d ' ')
  [ "$last" = "${draws[$k]}" ] || fail "chunk $k ends in '$last', not ${draws[$k]}"
done
[ $status = 0 ] && echo "passed: $(tr '\n' ' ' <<<"$out")"

# A disk full at the open: no room for one more file (no inode left) after
# the probe. Nothing is made and the box says so.
umount "$disk"
if mount -t tmpfs -o size=$((probe_kib + 4 * 1024))k,nr_inodes=2 colmatron-full "$disk"; then
  cp "$probe" "$disk/" || exit 1
  out=$(timeout 120 "$@" "$disk/$(basename "$probe")" 1 filler.bin | tr -d '\r')
  expected="written 0 ondisk 0 notwritten 1 diskfull 1 attempted 1
box: Disco lleno: escritos 0 de 1024 MiB.
notfull: "
  [ "$out" = "$expected" ] || fail "with no inode left the probe said '$out', not '$expected'"
  [ -e "$disk/filler.bin" ] && fail "a filler file was made with no inode left"
  [ $status = 0 ] && echo "passed at the open: $(tr '\n' ' ' <<<"$out")"
fi
exit $status
