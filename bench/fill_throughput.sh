#!/usr/bin/env bash
# How fast a fill writes, against dd and against what the design itself
# allows on this machine.
#
#   bench/fill_throughput.sh [--home posix|windows|both] [--gib N] [--rounds R] [FOLDER]
#
# Per home, R rounds (default 3, at least 3). A round measures:
#   sleeps   2000 Sleep(1), with the 1 ms timer period a run asks for
# and then these four, in an order that turns by one each round:
#   fill     a fill of N GiB (default 2) through the program's own main
#            window: Play pressed, the run timed from the press to the end
#            of the Play handler (bench/fill_throughput.cpp)
#   dd       dd if=/dev/zero bs=1M conv=notrunc writing the same bytes into
#            the same folder, on the host (for the Windows home too)
#   chunks   the same N GiB written chunk by chunk as the design writes one
#            (a fresh zero-filled 1 MiB buffer, open, file type, seek, write,
#            close), with nothing between the chunks
#   loop     the same chunks, each after a Sleep(1): the design's loop with
#            nothing else in it
# Before each of these four, N GiB are written into a scratch file in the
# folder and deleted again, so that each starts with the same memory at
# hand (see "Why a warm-up" below).
#
# Reported: seconds and MiB/s of each, the fill's peak resident memory and
# the time its progress bar took in it, what the calls a run makes for each
# chunk cost one by one, then from the medians:
#   fill / dd
#   the design's ceiling N x 1024 x (one Sleep(1) + one chunk), with a
#     chunk's time as the loop measured it (written at the fill's pace),
#     and the fill's time as a ratio to it (target: at most 1.05); the
#     ceiling from the chunks written back to back is shown beside it
#   the fill against the design's loop alone
#
# Why a warm-up: on a virtual machine that hands freed memory back to its
# host (a virtio balloon with free page reporting, as here), memory freed
# within the last seconds is still backed and cheap to fill, older free
# memory must be faulted in from the host again, and a write of a megabyte
# into the page cache can then cost several times as much. A step that
# runs for longer than those seconds (a fill, the loop) pays this for its
# later chunks whatever it does; the warm-up gives each step the same start.
#
# FOLDER defaults to build/bench/disk (on the disk that holds the clone);
# /dev/shm takes the disk out of the figures. The run needs 2 x N GiB free.
set -euo pipefail
. "$(dirname "$0")/common.sh"

bench_fill_options "" "$@"
[ "$rounds" -ge 3 ] || bench_fill_usage
homes=$(bench_homes "$home")
# The fill's file and dd's file stand side by side.
folder=$(bench_folder "$folder" $((2 * gib))) || exit 1

for h in $homes; do bench_build "$h" fill_throughput; done

worker_posix=$folder/.fill_throughput
worker_windows=$folder/.fill_throughput.exe
dd_file=$folder/fill_throughput.dd
warm_file=$folder/fill_throughput.warm
remove_files() {
  rm -f "$dd_file" "$warm_file" "$folder/fill_throughput.fill" "$folder/fill_throughput.chunks" \
    "$folder/fill_throughput.calls"
}
cleanup() {
  remove_files
  rm -f "$worker_posix" "$worker_windows"
  bench_wine_stop
}
trap cleanup EXIT

mib=$((gib * 1024))
dd_write() { dd if=/dev/zero of="$1" bs=1M count="$mib" conv=notrunc status=none; }

# step HOME WHAT: one measured step; prints its answer: "SECONDS [MORE...]".
step() {
  local h=$1 what=$2 worker out start end
  [ "$h" = posix ] && worker=$worker_posix || worker=$worker_windows
  remove_files
  if [ "$what" != sleeps ]; then
    dd_write "$warm_file"
    rm -f "$warm_file"
  fi
  case $what in
    dd)
      start=$(bench_now_ns)
      dd_write "$dd_file"
      end=$(bench_now_ns)
      rm -f "$dd_file"
      bench_calc "printf \"%.6f\n\", ($end - $start) / 1e9"
      return ;;
    sleeps) out=$(cd "$folder" && bench_run "$h" "$worker" sleeps 2000 | tr -d '\r') ;;
    *) out=$(cd "$folder" && bench_run "$h" "$worker" "$what" "$gib" | tr -d '\r') ;;
  esac
  set -- $out
  case ${1:-} in
    fill) [ "$4" = 0 ] || bench_die "the fill left $4 chunks unwritten"; echo "$2 $6 $7" ;;
    chunks | loop) echo "$2 $4" ;;
    sleeps) echo "$2" ;;
    *) bench_die "$what on $h: ${out:-no answer}" ;;
  esac
}

median() { printf '%s\n' "$@" | bench_median; }

echo "Fill throughput: $gib GiB into $folder ($(df -PT "$folder" | awk 'NR == 2 { print $2 }')), $rounds rounds"
bench_load
writers=(fill dd chunks loop)
for h in $homes; do
  bench_fill_worker "$h" "$worker_posix" "$worker_windows"
  printf '%-6s %-7s %10s %10s %s\n' round step seconds MiB/s note
  fills=() dds=() chunks=() sleeps=() loops=() paced=() peaks=() bars=() unbarred=()
  for round in $(seq "$rounds"); do
    order=(sleeps)
    for k in 0 1 2 3; do order+=("${writers[(k + round - 1) % 4]}"); done
    for what in "${order[@]}"; do
      read -r seconds more bar <<<"$(step "$h" "$what")"
      [ -n "$seconds" ] || exit 1
      note=
      case $what in
        fill)
          fills+=("$seconds"); peaks+=("$more"); bars+=("$bar")
          unbarred+=("$(bench_calc "print $seconds - $bar")")
          note=$(bench_calc "printf \"peak resident $more KiB; %.3f s in the bar's PBM_SETPOS\", $bar") ;;
        dd) dds+=("$seconds") ;;
        chunks) chunks+=("$more"); note=$(bench_calc "printf \"one chunk %.3f ms\", $more * 1000 / $mib") ;;
        loop)
          loops+=("$seconds"); paced+=("$more")
          note=$(bench_calc "printf \"one chunk %.3f ms at this pace\", $more * 1000 / $mib") ;;
        sleeps) sleeps+=("$seconds"); note=$(bench_calc "printf \"one Sleep(1) %.3f ms\", $seconds / 2") ;;
      esac
      if [ "$what" = sleeps ]; then rate=-; else rate=$(bench_calc "printf \"%.1f\", $mib / $seconds"); fi
      printf '%-6s %-7s %10.3f %10s %s\n' "$round" "$what" "$seconds" "$rate" "$note"
    done
  done

  # What the calls a run makes for each chunk cost here, one by one.
  worker=$worker_posix
  [ "$h" = windows ] && worker=$worker_windows
  read -r tag pairs <<<"$(cd "$folder" && bench_run "$h" "$worker" calls 1000 | tr -d '\r')"
  [ "$tag" = calls ] || bench_die "calls on $h: $tag $pairs"
  declare -A us=()
  for pair in $pairs; do us[${pair%%=*}]=${pair#*=}; done
  echo "one call, us: $pairs"

  bench_calc "
    fill = $(median "${fills[@]}"); dd = $(median "${dds[@]}"); loop = $(median "${loops[@]}")
    sleep = $(median "${sleeps[@]}") / 2000
    paced = $(median "${paced[@]}") / $mib; burst = $(median "${chunks[@]}") / $mib
    ceiling = $mib * (sleep + paced); burstCeiling = $mib * (sleep + burst)
    calls = (${us[PeekMessageW]} + ${us[IsWindow]} + ${us[GetDlgItem]} + ${us[PBM_SETPOS_same]} + ${us[TargetPath]}) / 1e6
    bar = 100 * ${us[PBM_SETPOS_new]} / 1e6; barInFill = $(median "${bars[@]}"); unbarred = $(median "${unbarred[@]}")
    printf \"medians: fill %.3f s (%.1f MiB/s), dd %.3f s (%.1f MiB/s): the fill at %.3f of dd's speed\n\", fill, $mib / fill, dd, $mib / dd, dd / fill
    printf \"ceiling: %d x (Sleep(1) %.3f ms + chunk %.3f ms) = %.3f s (%.1f MiB/s)\n\", $mib, sleep * 1000, paced * 1000, ceiling, $mib / ceiling
    printf \"fill / ceiling: %.3f (target at most 1.05)\n\", fill / ceiling
    printf \"  with chunks written back to back (%.3f ms each) the ceiling would be %.3f s, fill / that %.3f\n\", burst * 1000, burstCeiling, fill / burstCeiling
    printf \"the design's loop alone: %.3f s, fill / loop %.3f\n\", loop, fill / loop
    printf \"the run's window calls, not in the ceiling: %d x %.1f us (queue, bar handle, bar share, target path) + the bar's new share drawn 100 x %.2f ms = %.3f s\n\", $mib, calls * 1e6, bar * 10, $mib * calls + bar
    printf \"fill / (ceiling + those calls): %.3f\n\", fill / (ceiling + $mib * calls + bar)
    printf \"in the fill itself the bar's PBM_SETPOS took %.3f s; the fill without it: %.3f s, / ceiling %.3f, / loop %.3f\n\", barInFill, unbarred, unbarred / ceiling, unbarred / loop
    printf \"peak resident memory of a fill: %d KiB = %.1f MiB (target under 16 MiB)\n\", $(printf '%s\n' "${peaks[@]}" | sort -n | tail -1), $(printf '%s\n' "${peaks[@]}" | sort -n | tail -1) / 1024"
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
