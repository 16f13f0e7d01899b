#!/usr/bin/env bash
# How fast colmatron-verify checks a filler file, against dd reading the
# same file: both are limited by the disk, so the check should take at most
# 1.1 x dd's time.
#
#   bench/verify_speed.sh [--home posix|windows|both] [--mib N] [--rounds R] [FOLDER]
#
# Writes a filler file of N MiB (default 2048; bench/make_filler, seeded
# from the clock as Play seeds a run) into FOLDER (default build/bench/disk,
# on the disk of the clone), then R rounds (default 5) of, in an order that
# turns each round:
#   dd       dd if=FILE of=/dev/null bs=8M
#   verify   colmatron-verify FILE (on the Windows home ColmatronVerify.exe
#            under Wine, whose start is timed with it)
# and the same two on a small file of 16 MiB, where finding the run weighs
# most. Before each, the file's pages are dropped from the cache (dd
# iflag=nocache count=0: posix_fadvise DONTNEED on the whole file), and
# then the machine is left alone for two seconds: on a virtual machine that
# hands freed memory back to its host, the gigabytes just dropped are
# otherwise still being handed back while the next step runs, and whichever
# of the two runs second pays for it (here up to twice its time).
# Reported: every time, the medians with MiB/s and verify / dd (the aim:
# at most 1.1), and the best of each. On a busy machine the times scatter
# widely: give more rounds.
#
# With --fault (root; the POSIX home) it measures instead what an
# unreadable region costs: on the fault disk (tests/e2e/fault_disk.bash,
# ext4), a filler file of N MiB (default 256) checked R times whole, and R
# times with the 4 MiB under its MiB 100-103 failing every read, the cache
# dropped before each. Reported: the medians and the difference (the aim:
# a few seconds at most).
set -euo pipefail
. "$(dirname "$0")/common.sh"

home=both mib= rounds=5 folder= fault=
usage() { echo "usage: $0 [--home posix|windows|both] [--mib N] [--rounds R] [--fault] [FOLDER]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=${2:-}; shift 2 ;;
    --mib) mib=${2:-}; shift 2 ;;
    --rounds) rounds=${2:-}; shift 2 ;;
    --fault) fault=1; shift ;;
    -*) usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
[ -n "$mib" ] || { [ -n "$fault" ] && mib=256 || mib=2048; }
[[ $mib =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] && [ "$mib" -ge 16 ] && [ "$rounds" -ge 1 ] || usage

if [ -n "$fault" ]; then
  [ "$mib" -ge 128 ] || bench_die "--fault wants at least 128 MiB"
  . "$bench_root/tests/e2e/lib.bash"
  . "$bench_root/tests/e2e/fault_disk.bash"
  bench_build posix make_filler colmatron_verify fault-disk
  why=$(fault_disk_available) || bench_die "no fault disk here: $why"
  fault_disk_start $((mib + 64))M || bench_die "the fault disk did not start"
  # Its own teardown, without set -e: a process already gone must not stop it halfway.
  trap 'set +e; fault_disk_stop' EXIT
  file=$FAULT_DISK_MNT/relleno.bin
  "$bench_root/build/posix/bench/make_filler" "$file" "$mib"
  sync
  span=$(for k in 100 101 102 103; do fault_disk_extent "$file" $k; done |
    awk 'NR == 1 { s = $1; e = $1 } $1 != e { bad = 1 } { e = $1 + $2 } END { if (!bad && NR) print s, e - s }')
  [ -n "$span" ] || bench_die "MiB 100-103 do not lie back to back on the disk"
  bench_load
  once() { # once: seconds for one check, cache dropped
    local start end
    fault_disk_drop_caches
    sleep 1
    start=$(bench_now_ns)
    "$bench_root/build/posix/colmatron-verify" "$file" >/dev/null
    end=$(bench_now_ns)
    bench_calc "printf \"%.3f\", ($end - $start) / 1e9"
  }
  whole=() failing=()
  for ((r = 0; r < rounds; r++)); do
    fault_disk_set heal
    whole+=("$(once)")
    fault_disk_set "fail-reads $span"
    failing+=("$(once)")
    echo "  round $((r + 1)): whole ${whole[r]} s, with 4 MiB unreadable ${failing[r]} s"
  done
  wm=$(printf '%s\n' "${whole[@]}" | bench_median)
  fm=$(printf '%s\n' "${failing[@]}" | bench_median)
  bench_calc "printf \"  median: whole %.3f s, with 4 MiB unreadable %.3f s: %.3f s more\n\", $wm, $fm, $fm - $wm"
  exit 0
fi
folder=$(bench_folder "$folder" $(((mib + 16 + 1023) / 1024)))
homes=$(bench_homes "$home")

bench_build posix make_filler colmatron_verify
grep -qx windows <<<"$homes" && bench_build windows colmatron_verify

big=$folder/verify-speed.bin small=$folder/verify-speed-small.bin
cleanup() {
  rm -f "$big" "$small"
  bench_wine_stop 2>/dev/null || true
}
trap cleanup EXIT
echo "writing $mib MiB and 16 MiB filler files into $folder"
"$bench_root/build/posix/bench/make_filler" "$big" "$mib"
"$bench_root/build/posix/bench/make_filler" "$small" 16
sync

# Only the file's own pages: dropping the whole cache would also drop the
# programs' libraries, and the check (C++) would pay more for loading its
# own than dd does, which is not what is measured here.
drop_cache() { # drop_cache FILE
  sync "$1"
  dd if="$1" iflag=nocache count=0 status=none
}

# timed FILE COMMAND...: seconds the command takes, after dropping the cache.
timed() {
  local file=$1 start end
  shift
  drop_cache "$file"
  sleep 2
  start=$(bench_now_ns)
  "$@" >/dev/null
  end=$(bench_now_ns)
  bench_calc "printf \"%.3f\", ($end - $start) / 1e9"
}

verify_command() { # verify_command HOME FILE
  if [ "$1" = windows ]; then
    echo "$WINE_LOADER_CMD" "$bench_root/build/windows/ColmatronVerify.exe" "$2"
  else
    echo "$bench_root/build/posix/colmatron-verify" "$2"
  fi
}

bench_load
for h in $homes; do
  [ "$h" = windows ] && bench_wine_start
  for file in "$big" "$small"; do
    size=$(($(stat -c %s "$file") / 1048576))
    read -r -a verify <<<"$(verify_command "$h" "$file")"
    # The file must check out, or the figures mean nothing.
    "${verify[@]}" >/dev/null || bench_die "colmatron-verify does not find $file intact"
    echo "== $h: $size MiB, $rounds rounds (dd, verify)"
    dd_times=() verify_times=()
    for ((r = 0; r < rounds; r++)); do
      if ((r % 2 == 0)); then
        d=$(timed "$file" dd if="$file" of=/dev/null bs=8M status=none)
        v=$(timed "$file" "${verify[@]}")
      else
        v=$(timed "$file" "${verify[@]}")
        d=$(timed "$file" dd if="$file" of=/dev/null bs=8M status=none)
      fi
      dd_times+=("$d") verify_times+=("$v")
      echo "  round $((r + 1)): dd $d s, verify $v s"
    done
    dm=$(printf '%s\n' "${dd_times[@]}" | bench_median)
    vm=$(printf '%s\n' "${verify_times[@]}" | bench_median)
    db=$(printf '%s\n' "${dd_times[@]}" | sort -g | head -1)
    vb=$(printf '%s\n' "${verify_times[@]}" | sort -g | head -1)
    bench_calc "printf \"  median: dd %.3f s (%.0f MiB/s), verify %.3f s (%.0f MiB/s), verify / dd %.2f\n\", \
      $dm, $size / $dm, $vm, $size / $vm, $vm / $dm"
    bench_calc "printf \"  best:   dd %.3f s, verify %.3f s, verify / dd %.2f\n\", $db, $vb, $vb / $db"
  done
  [ "$h" = windows ] && bench_wine_stop
done
