#!/usr/bin/env bash
# colmatron-verify on a disk that will not read part of a filler file: the
# fault disk (tests/e2e/fault_disk.bash) with ext4, a real fill on it by the
# fill probe, then the checker of each home on the same file
# (build/posix/colmatron-verify, and ColmatronVerify.exe under Wine):
#
#   1. a region of the disk that never reads back, there before the fill:
#      the file's MiB that lie on it (found with filefrag) are unreadable,
#      every other chunk is intact;
#   2. a region that goes bad after the fill, under MiB 45-48 of the file;
#
# with nothing remounted: the checker must reach the disk itself (the POSIX
# build runs first and drops the file's pages; Wine reads through the
# cache, and a page that failed is never kept there),
#
# each time with the exact counts and ranges and exit status 1, and the
# time the check took beside that of the file read whole.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
. tests/e2e/fault_disk.bash
. scripts/lib/wine-env.sh
export LC_ALL=C.UTF-8

verify=$root/build/posix/colmatron-verify
probe=$root/build/posix/tests/fill_probe
exe=$root/build/windows/ColmatronVerify.exe
out=$root/build/e2e
chunks=64
mkdir -p "$out"

why=$(fault_disk_available) || skip "$why"
for f in "$verify" "$probe"; do [ -x "$f" ] || skip "$f is not built (scripts/test builds it)"; done
homes=posix
if [ -f "$exe" ] && command -v wine >/dev/null && wine_can_run_32bit; then
  homes="posix windows"
else
  say "ColmatronVerify.exe is not built or Wine cannot run it here: the POSIX home only"
fi

# xvfb_stop ends only a display that xvfb_start started here; one that was
# set and answering is left alone.
cleanup() {
  fault_disk_stop
  xvfb_stop
}
trap cleanup EXIT

if [[ $homes == *windows* ]]; then
  xvfb_start || fail "no X display for Wine"
  wine_use "$root/build/windows"
fi

# check HOME: runs that home's checker on relleno.bin in the disk's folder;
# its JSON line in $line, exit status in $got, seconds taken in $took.
check() {
  local start end
  start=$(date +%s%N)
  local run=("$verify")
  [ "$1" = windows ] && run=("$WINE_LOADER_CMD" "$exe")
  (cd "$FAULT_DISK_MNT" && timeout 300 "${run[@]}" --json relleno.bin >"$out/verify-fault.txt" 2>/dev/null)
  got=$?
  line=$(tr -d '\r' <"$out/verify-fault.txt")
  end=$(date +%s%N)
  took=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
}

# expect HOME INTACT UNREADABLE RANGES: the checker's report and status.
expect() {
  local home=$1 intact=$2 unreadable=$3 ranges
  ranges=$(sed 's/[][]/\\&/g' <<<"$4")
  check "$home"
  [ "$got" = 1 ] || fail "$home: exit status $got, not 1: $line"
  local want="\"chunks\":$chunks,\"seed_found\":true,\"started\":\"[0-9:.]+\",\"intact\":$intact,\"missing\":0,\"damaged\":0,\"repeats\":0,\"unreadable\":$unreadable,\"unreadable_untried\":0,\"short_tail_bytes\":0,\"first_bad_chunk\":[0-9]+,\"bad_ranges\":\\[$ranges\\],\"unreadable_ranges\":\\[$ranges\\],\"ok\":false\\}$"
  [[ $line =~ $want ]] || fail "$home: the report is $line, not ...$want"
  say "$home: $intact intact, $unreadable unreadable ($4), exit 1, in $took s"
}

# expect_under_wine INTACT UNREADABLE FIRST LAST: the Windows build's report
# of one failing region under Wine. Its unbuffered reads are not unbuffered
# there (they go through Linux's cache, which reads and fails a region in
# groups of up to 2 MiB, aligned), so a chunk that shares a group with the
# region's first or last chunk fails with it; on Windows the reads bypass the
# cache and go by sector. So: FIRST-LAST unreadable, and at most the chunk
# before and the one after with them; every other chunk intact.
expect_under_wine() {
  local intact=$1 unreadable=$2 first=$3 last=$4
  check windows
  [ "$got" = 1 ] || fail "windows: exit status $got, not 1: $line"
  [[ $line =~ \"intact\":([0-9]+),\"missing\":0,\"damaged\":0,\"repeats\":0,\"unreadable\":([0-9]+),\"unreadable_untried\":0,.*\"unreadable_ranges\":\[\[([0-9]+),([0-9]+)\]\],\"ok\":false ]] &&
    [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) = $chunks ] &&
    [ "${BASH_REMATCH[3]}" -le "$first" ] && [ "${BASH_REMATCH[3]}" -ge $((first - 1)) ] &&
    [ "${BASH_REMATCH[4]}" -ge "$last" ] && [ "${BASH_REMATCH[4]}" -le $((last + 1)) ] ||
    fail "windows: the report is $line, not chunks $first-$last (and at most $((first - 1)), $((last + 1))) unreadable and the rest intact"
  say "windows: ${BASH_REMATCH[1]} intact, ${BASH_REMATCH[2]} unreadable ([${BASH_REMATCH[3]},${BASH_REMATCH[4]}]), exit 1, in $took s (expected $intact and $unreadable, give or take a chunk at either end)"
}

# The file's chunks that have a byte on the disk in [START, START + LEN).
chunks_on() {
  local start=$1 len=$2 k
  for ((k = 0; k < chunks; k++)); do
    fault_disk_extent "$FAULT_DISK_MNT/relleno.bin" $k |
      awk -v s="$start" -v e=$((start + len)) -v k=$k '$1 < e && $1 + $2 > s { print k; exit }'
  done
}

# ranges K...: "[a,b],[c,d]" from a sorted list of chunk indices.
ranges() {
  awk '{ if (NR > 1 && $1 == last + 1) { last = $1; next } if (NR > 1) out = out sprintf("[%d,%d],", first, last); first = last = $1 }
       END { if (NR) out = out sprintf("[%d,%d]", first, last); print out }'
}

fill() {
  cp "$probe" "$FAULT_DISK_MNT/" || fail "cannot copy the fill probe onto the disk"
  local said
  said=$(cd "$FAULT_DISK_MNT" && timeout 120 ./fill_probe 1 relleno.bin $chunks clock | head -n 1)
  [ "$said" = "written $chunks ondisk $chunks notwritten 0 diskfull 0 attempted $chunks" ] || fail "the fill said '$said'"
  sync  # the file's place on the disk is known once it is written out
}

echo "  1. a region that never reads back, there before the fill"
# 4 MiB of a 128 MiB disk where ext4 puts the middle of the 64 MiB file.
bad_start=$((88 * CHUNK)) bad_len=$((4 * CHUNK))
fault_disk_start 128M "fail-reads $bad_start $bad_len" || fail "the fault disk did not start"
fill
under=$(chunks_on $bad_start $bad_len)
[ -n "$under" ] || fail "no MiB of the file lies on the failing region: $(filefrag -v "$FAULT_DISK_MNT/relleno.bin")"
count=$(wc -l <<<"$under")
# Nothing remounted: what the fill left in memory must not hide the disk.
expect posix $((chunks - count)) "$count" "$(ranges <<<"$under")"
if [[ $homes == *windows* ]]; then
  if [ "$(ranges <<<"$under" | tr -cd ']' | wc -c)" = 1 ]; then
    expect_under_wine $((chunks - count)) "$count" "$(head -n 1 <<<"$under")" "$(tail -n 1 <<<"$under")"
  else
    expect windows $((chunks - count)) "$count" "$(ranges <<<"$under")"
  fi
fi
fault_disk_stop

echo "  2. a region that goes bad after the fill, under MiB 45-48"
fault_disk_start 128M || fail "the fault disk did not start"
fill
sync
# One region on the disk: the four MiB must lie there back to back.
span=$(for k in 45 46 47 48; do fault_disk_extent "$FAULT_DISK_MNT/relleno.bin" $k; done |
  awk 'NR == 1 { s = $1; e = $1 } $1 != e { bad = 1 } { e = $1 + $2 } END { if (!bad && NR) print s, e - s }')
read -r start len <<<"$span"
[ "${len:-0}" = $((4 * CHUNK)) ] ||
  fail "MiB 45-48 of the file do not lie back to back on the disk: $(filefrag -v "$FAULT_DISK_MNT/relleno.bin")"
fault_disk_set "fail-reads $start $len"
expect posix $((chunks - 4)) 4 "[45,48]"
[[ $homes == *windows* ]] && expect_under_wine $((chunks - 4)) 4 45 48
check posix
slow=$took
fault_disk_set heal
sound_line=$(cd "$FAULT_DISK_MNT" && "$verify" --json relleno.bin) || fail "healed, the file does not check out: $sound_line"
check posix
say "healed: read whole in $took s; with 4 MiB unreadable the last check took $slow s"
exit 0
