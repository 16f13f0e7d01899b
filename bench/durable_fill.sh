#!/usr/bin/env bash
# How long a fill takes until its data is on the disk, against dd writing
# the same bytes and waiting for them (conv=fdatasync), and against the
# design's own floor (one 1 ms sleep per chunk).
#
#   bench/durable_fill.sh [--home posix|windows|both] [--gib N] [--rounds R] [--speed MBPS] [FOLDER]
#
# Per home, R rounds (default 3), each in an order that turns every round:
#   fill   a fill of N GiB (default 2) through the program's own main
#          window, Play pressed, timed to the end of the Play handler: the
#          run has then flushed its file, so the time is the time until the
#          data is on the disk (bench/fill_throughput.cpp)
#   dd     dd if=/dev/zero bs=1M count=N*1024 conv=fdatasync into the same
#          folder, on the host (also for the Windows home)
#   loop   the design's loop alone, without a window or a flush: a Sleep(1),
#          then a chunk written as the design writes one, N x 1024 times
#          (its data is not waited for: it is what the fill cost before it
#          flushed, at most)
# Reported per round, and as medians: seconds and MiB/s of each, the fill's
# longest time without answering a message (a chunk's write or a flush
# holds the window), its peak resident memory, and
#   fill / dd, fill / floor (N x 1024 x 1 ms), and fill / the larger of the
#   two (the aim: at most 1.05), and fill / loop: what making the data
#   durable costs over the loop the design sets. On a loaded machine a
#   Sleep(1) lasts well over 1 ms, and the loop, not the disk, sets the pace.
#
# With --speed MBPS (root only) the files go to a fault disk of our own
# (tests/e2e/fault_disk.bash) that runs at MBPS MB/s, ext4 on a loop
# device: the case where the disk, not the fill's loop, sets the pace. At
# 40 MB/s a 1 GiB round takes about a minute; --gib 1 is plenty there.
#
# FOLDER defaults to build/bench/disk (on the disk that holds the clone);
# the run needs N GiB free.
set -euo pipefail
. "$(dirname "$0")/common.sh"

bench_fill_options "[--speed MBPS]" "$@"
[ "$rounds" -ge 1 ] || bench_fill_usage
homes=$(bench_homes "$home")
for h in $homes; do bench_build "$h" fill_throughput; done

if [ -n "$speed" ]; then
  [ -z "$folder" ] || bench_die "--speed makes its own disk: give no FOLDER"
  bench_build posix fault-disk
  . "$bench_root/tests/e2e/lib.bash"
  . "$bench_root/tests/e2e/fault_disk.bash"
  why=$(fault_disk_available) || bench_die "no fault disk here: $why"
  fault_disk_start $((gib * 1024 + 640))M "speed $speed" || bench_die "the fault disk did not start"
  folder=$FAULT_DISK_MNT
fi
folder=$(bench_folder "$folder" "$gib") || exit 1

worker_posix=$folder/.durable_fill
worker_windows=$folder/.durable_fill.exe
dd_file=$folder/durable_fill.dd
cleanup() {
  rm -f "$dd_file" "$folder"/fill_throughput.* "$worker_posix" "$worker_windows"
  bench_wine_stop
  [ -z "$speed" ] || fault_disk_stop
}
trap cleanup EXIT

mib=$((gib * 1024))

# step HOME WHAT: one measured step; prints "SECONDS [GAP PEAK_KIB]".
step() {
  local h=$1 what=$2 worker start end out
  rm -f "$dd_file"
  if [ "$what" = dd ]; then
    start=$(bench_now_ns)
    dd if=/dev/zero of="$dd_file" bs=1M count="$mib" conv=fdatasync status=none
    end=$(bench_now_ns)
    rm -f "$dd_file"
    bench_calc "printf \"%.6f\n\", ($end - $start) / 1e9"
    return
  fi
  [ "$h" = posix ] && worker=$worker_posix || worker=$worker_windows
  out=$(cd "$folder" && bench_run "$h" "$worker" "$what" "$gib" | tr -d '\r')
  rm -f "$folder"/fill_throughput.*
  set -- $out
  if [ "$what" = loop ]; then
    [ "${1:-}" = loop ] || bench_die "the loop on $h: ${out:-no answer}"
    echo "$2"
    return
  fi
  [ "${1:-}" = fill ] || bench_die "the fill on $h: ${out:-no answer}"
  [ "$3" = "$mib" ] && [ "$4" = 0 ] || bench_die "the fill on $h ended with $3 MiB on the disk and $4 chunks not written"
  echo "$2 $8 $6"
}

median() { printf '%s\n' "$@" | bench_median; }

where="$folder ($(df -PT "$folder" | awk 'NR == 2 { print $2 }'))"
[ -z "$speed" ] || where="a fault disk at $speed MB/s, ext4 ($folder)"
echo "Durable fill: $gib GiB into $where, $rounds rounds"
bench_load
for h in $homes; do
  bench_fill_worker "$h" "$worker_posix" "$worker_windows"
  printf '%-6s %-5s %10s %10s %s\n' round step seconds MiB/s note
  fills=() dds=() loops=() gaps=() peaks=()
  steps=(fill dd loop)
  for round in $(seq "$rounds"); do
    order=()
    for k in 0 1 2; do order+=("${steps[(k + round - 1) % 3]}"); done
    for what in "${order[@]}"; do
      read -r seconds gap peak <<<"$(step "$h" "$what")"
      [ -n "$seconds" ] || exit 1
      note=
      if [ "$what" = fill ]; then
        fills+=("$seconds"); gaps+=("$gap"); peaks+=("$peak")
        note=$(bench_calc "printf \"longest without answering %.3f s; peak resident $peak KiB\", $gap")
      elif [ "$what" = dd ]; then
        dds+=("$seconds")
      else
        loops+=("$seconds")
      fi
      printf '%-6s %-5s %10.3f %10.1f %s\n' "$round" "$what" "$seconds" "$(bench_calc "print $mib / $seconds")" "$note"
    done
  done
  bench_calc "
    fill = $(median "${fills[@]}"); dd = $(median "${dds[@]}"); loop = $(median "${loops[@]}"); floor = $mib * 0.001
    larger = dd > floor ? dd : floor
    printf \"medians: fill %.3f s (%.1f MiB/s), dd conv=fdatasync %.3f s (%.1f MiB/s), floor %d x 1 ms = %.3f s\n\", fill, $mib / fill, dd, $mib / dd, $mib, floor
    printf \"fill / dd %.3f, fill / floor %.3f, fill / the larger %.3f (aim: at most 1.05)\n\", fill / dd, fill / floor, fill / larger
    printf \"the design's loop alone %.3f s: fill / loop %.3f\n\", loop, fill / loop
    printf \"longest the window went without answering: median %.3f s, worst %.3f s (aim: about 0.25 s at 40 MB/s)\n\", $(median "${gaps[@]}"), $(printf '%s\n' "${gaps[@]}" | sort -g | tail -1)
    printf \"peak resident memory of a fill: %d KiB\n\", $(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)"
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
