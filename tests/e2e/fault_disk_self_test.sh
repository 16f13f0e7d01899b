#!/usr/bin/env bash
# The fault disk itself (build/posix/fault-disk and tests/e2e/fault_disk.bash):
# each fault does what it says, on a few MiB, before any check relies on it.
#
#   1. on the bare disk file: drop-past, wrap, fail (reads and writes),
#      fail-reads, pull-after and plug, speed, clear, a line it refuses;
#   2. under a loop device with ext4: a file's MiB found with filefrag fails
#      to read once that region goes bad, and reads again after heal; a
#      pulled-out disk fails the flush, and after replug the file system
#      mounts again.
set -uo pipefail
cd "$(dirname "$0")/../.."
. tests/e2e/lib.bash
. tests/e2e/fault_disk.bash

why=$(fault_disk_available) || skip "$why"
M=$CHUNK

# pattern BYTE COUNT: COUNT bytes of BYTE (an octal escape such as \101).
pattern() { head -c "$2" /dev/zero | tr '\0' "$1"; }
# put BYTE OFFSET COUNT: writes that pattern at OFFSET of the disk file.
put() { pattern "$1" "$3" | dd of="$FAULT_DISK_FILE" bs=64k seek="$2" oflag=seek_bytes conv=notrunc status=none; }
# holds BYTE OFFSET COUNT: the disk file holds that pattern there.
holds() { cmp -s <(pattern "$1" "$3") <(dd if="$FAULT_DISK_FILE" bs=64k skip="$2" count="$3" iflag=skip_bytes,count_bytes status=none); }
reads_fail() { ! dd if="$FAULT_DISK_FILE" of=/dev/null bs=4k skip="$1" count="$2" iflag=skip_bytes,count_bytes status=none 2>/dev/null; }
put_fails() { ! put "$@" 2>/dev/null; }

echo "  1. the bare disk"
fault_disk_start -t none 16M || fail "the disk did not start"
[ "$(file_size "$FAULT_DISK_FILE")" = $((16 * M)) ] || fail "the disk file is not 16 MiB"

fault_disk_set "drop-past 4M"
put '\101' $((3 * M)) $((2 * M)) || fail "a write across drop-past 4M failed"
holds '\101' $((3 * M)) $M || fail "drop-past 4M lost what lies before 4 MiB"
holds '\000' $((4 * M)) $M || fail "drop-past 4M kept what was written past 4 MiB"
say "drop-past: kept before N, zeros after"

fault_disk_set clear "wrap 4M"
put '\102' $((9 * M)) 4096 || fail "a write past wrap 4M failed"
holds '\102' $M 4096 || fail "wrap 4M did not land MiB 9 on MiB 1"
put '\103' $((3 * M)) $((2 * M))
holds '\103' 0 $M || fail "a write across the wrap did not go on at the start"
say "wrap: offsets taken modulo N, also across the wrap"

fault_disk_set clear "fail 8M 1M"
put '\104' $((7 * M)) $M || fail "a write beside the failing region failed"
put_fails '\104' $((8 * M + 4096)) 4096 || fail "a write into the failing region did not fail"
reads_fail $((9 * M - 4096)) 4096 || fail "a read of the failing region did not fail"
holds '\104' $((7 * M)) $M || fail "a read beside the failing region failed"
fault_disk_set heal "fail-reads 8M 1M"
put '\105' $((8 * M)) $M || fail "a write into a region that fails only reads failed"
reads_fail $((8 * M)) 4096 || fail "a read of a region that fails only reads did not fail"
fault_disk_set heal
holds '\105' $((8 * M)) $M || fail "after heal the region does not read back"
[ "$(fault_disk_stat errors)" -ge 3 ] || fail "fault-disk counted $(fault_disk_stat errors) errors, not at least 3"
say "fail: reads and writes fail with EIO there; fail-reads: only reads; heal ends both"

fault_disk_set clear "pull-after 2M"
put '\106' 0 $((2 * M)) || fail "the writes before pull-after 2M failed"
put_fails '\106' $((2 * M)) 4096 || fail "a write past pull-after 2M did not fail"
reads_fail 0 4096 || fail "a read of a pulled-out disk did not fail"
[ "$(fault_disk_stat pulled)" = 1 ] || fail "control does not say the disk is pulled out"
fault_disk_set plug
holds '\106' 0 $((2 * M)) || fail "after plug the disk does not read back what it took"
say "pull-after: the disk takes N bytes, then fails every read and write until plug"

fault_disk_set clear "speed 20"
start=$(date +%s%N)
put '\107' 0 $((8 * M)) || fail "a throttled write failed"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
# 8 MiB at 20 MB/s: 419 ms at least.
[ "$elapsed_ms" -ge 400 ] || fail "8 MiB at speed 20 took $elapsed_ms ms, less than 419"
[ "$(fault_disk_stat speed)" = 20 ] || fail "control says speed $(fault_disk_stat speed), not 20"
say "speed 20: 8 MiB took $elapsed_ms ms"

if echo "no-such-fault 1" >"$FAULT_DISK_CONTROL" 2>/dev/null; then fail "control took a line it cannot understand"; fi
say "a line it does not understand is refused"
fault_disk_stop

echo "  2. ext4 on a loop device"
fault_disk_start 64M || fail "the disk did not start with ext4 on it"
dd if=/dev/urandom of="$FAULT_DISK_MNT/file" bs=1M count=6 conv=fsync status=none || fail "writing a file failed"
extent=$(fault_disk_extent "$FAULT_DISK_MNT/file" 3)
read -r start length <<<"$extent"
[ -n "$extent" ] && [ "$(wc -l <<<"$extent")" = 1 ] && [ "$length" = "$M" ] ||
  fail "MiB 3 of the file was not found as one stretch on the disk: '$extent'"
fault_disk_set "fail-reads $start $length"
fault_disk_remount || fail "the remount failed"
dd if="$FAULT_DISK_MNT/file" of=/dev/null bs=1M count=3 status=none || fail "MiB 0-2 of the file do not read"
if dd if="$FAULT_DISK_MNT/file" of=/dev/null bs=1M skip=3 count=1 status=none 2>/dev/null; then
  fail "MiB 3 of the file reads though its bytes on the disk ($start, $length) fail"
fi
fault_disk_set heal
fault_disk_drop_caches
dd if="$FAULT_DISK_MNT/file" of=/dev/null bs=1M status=none || fail "after heal the file does not read"
say "MiB 3 of a file lies at $start on the disk; failing that region fails its read, and only it"

fault_disk_set pull
if dd if=/dev/zero of="$FAULT_DISK_MNT/second" bs=1M count=2 conv=fdatasync status=none 2>/dev/null; then
  fail "a flush to a pulled-out disk succeeded"
fi
fault_disk_replug || fail "the file system did not mount again after replug"
cmp -s <(head -c $((6 * M)) "$FAULT_DISK_MNT/file") "$FAULT_DISK_MNT/file" && [ "$(file_size "$FAULT_DISK_MNT/file")" = $((6 * M)) ] ||
  fail "the first file is not whole after replug"
say "a pulled-out disk fails the flush; put back, it mounts with the earlier file whole"
fault_disk_stop
exit 0
