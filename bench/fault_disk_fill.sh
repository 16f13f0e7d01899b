#!/usr/bin/env bash
# A fill on a slow disk against dd on the same disk: does the program keep
# up with a disk whose speed is the limit, once the data must really be on
# it?
#
#   bench/fault_disk_fill.sh [--home posix|windows|both] [--gib N] [--speed MBPS] [--rounds R]
#
# The disk is the tests' fault disk (tests/e2e/fault_disk.bash): ext4 on a
# loop device on build/posix/fault-disk, N GiB and 256 MiB more, throttled
# to MBPS (default 40) x 10^6 bytes a second. Needs root. Per home, R rounds
# (default 3), each in turn:
#   fill   a fill of N GiB (default 1) through the program's own main window
#          (bench/fill_throughput's "fill" step, copied onto the disk: the
#          fill writes beside the executable), timed from Play to the end of
#          the Play handler; then `sync -f`, timed apart: what the run left
#          only in memory
#   dd     dd if=/dev/zero bs=1M conv=fdatasync of the same bytes, on the
#          host (for the Windows home too)
# Between steps the file is deleted and the deletion synced.
#
# Reported per step and, from the medians: (fill + its sync) / dd, the
# figure that counts (target at most 1.05), and fill / dd. The longest
# stretch the window went without handling a message is not seen from
# here: the fill's own benchmark has to measure it from inside.
set -euo pipefail
. "$(dirname "$0")/common.sh"
. "$bench_root/tests/e2e/lib.bash"
. "$bench_root/tests/e2e/fault_disk.bash"

home=both gib=1 speed=40 rounds=3
usage() { echo "usage: $0 [--home posix|windows|both] [--gib N] [--speed MBPS] [--rounds R]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=${2:-}; shift 2 ;;
    --gib) gib=${2:-}; shift 2 ;;
    --speed) speed=${2:-}; shift 2 ;;
    --rounds) rounds=${2:-}; shift 2 ;;
    *) usage ;;
  esac
done
[[ $gib =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ && $speed =~ ^[0-9]+(\.[0-9]+)?$ ]] && [ "$rounds" -ge 1 ] || usage
bench_check_gib "$gib"
homes=$(bench_homes "$home")

bench_build posix fault-disk
for h in $homes; do bench_build "$h" fill_throughput; done
why=$(fault_disk_available) || bench_die "$why"
# The disk's image is sparse, but it fills as the disk does.
scratch=${TMPDIR:-/tmp}
[ "$(free_mib "$scratch")" -ge $((gib * 1024 + 512)) ] || bench_die "$scratch has not $((gib * 1024 + 512)) MiB free for the disk's image"

cleanup() {
  bench_wine_stop
  fault_disk_stop
}
trap cleanup EXIT

mib=$((gib * 1024))
fault_disk_start $((mib + 256))M || bench_die "the fault disk did not start"
fault_disk_set "speed $speed"
disk=$FAULT_DISK_MNT
cp "$bench_root/build/posix/bench/fill_throughput" "$disk/.fill_throughput"
[ "$homes" = posix ] || cp "$bench_root/build/windows/bench/fill_throughput.exe" "$disk/.fill_throughput.exe"

clean_disk() {
  rm -f "$disk/fill_throughput.fill" "$disk/fill_throughput.dd"
  sync -f "$disk"
}

# step HOME WHAT: prints "SECONDS SYNC_SECONDS".
step() {
  local h=$1 what=$2 start end synced out
  clean_disk
  start=$(bench_now_ns)
  if [ "$what" = dd ]; then
    dd if=/dev/zero of="$disk/fill_throughput.dd" bs=1M count="$mib" conv=fdatasync status=none
  else
    local worker=$disk/.fill_throughput
    [ "$h" = windows ] && worker=$disk/.fill_throughput.exe
    out=$(cd "$disk" && bench_run "$h" "$worker" fill "$gib" | tr -d '\r')
    set -- $out
    [ "${1:-}" = fill ] || bench_die "the fill on $h: ${out:-no answer}"
    [ "$4" = 0 ] || bench_die "the fill left $4 chunks unwritten (is the disk big enough?)"
  fi
  end=$(bench_now_ns)
  sync -f "$disk"
  synced=$(bench_now_ns)
  if [ "$what" = dd ]; then
    bench_calc "printf \"%.3f %.3f\n\", ($end - $start) / 1e9, ($synced - $end) / 1e9"
  else
    # The fill's own time, from Play, without the process's start.
    bench_calc "printf \"%.3f %.3f\n\", $2, ($synced - $end) / 1e9"
  fi
}

median() { printf '%s\n' "$@" | bench_median; }

echo "Fill on a slow disk: $gib GiB on the fault disk (ext4 on a loop device, $((mib + 256)) MiB) at $speed MB/s, $rounds rounds"
bench_load
for h in $homes; do
  if [ "$h" = posix ]; then
    echo; echo "== POSIX (the stand-in, headless)"
  else
    bench_wine_start
    echo; echo "== Windows (32-bit, under $("$WINE_LOADER_CMD" --version) in Xvfb; dd on the host)"
  fi
  printf '%-6s %-5s %10s %12s %10s\n' round step seconds "then sync" MB/s
  fills=() dds=() totals=()
  for round in $(seq "$rounds"); do
    order=(fill dd)
    [ $((round % 2)) = 0 ] && order=(dd fill)
    for what in "${order[@]}"; do
      read -r seconds synced <<<"$(step "$h" "$what")"
      total=$(bench_calc "print $seconds + $synced")
      printf '%-6s %-5s %10.3f %12.3f %10.1f\n' "$round" "$what" "$seconds" "$synced" \
        "$(bench_calc "print $mib * 1.048576 / $total")"
      if [ "$what" = dd ]; then dds+=("$total"); else fills+=("$seconds"); totals+=("$total"); fi
    done
  done
  bench_calc "
    fill = $(median "${fills[@]}"); total = $(median "${totals[@]}"); dd = $(median "${dds[@]}")
    printf \"medians: fill %.3f s, fill and its sync %.3f s, dd %.3f s\n\", fill, total, dd
    printf \"(fill + sync) / dd: %.3f (target at most 1.05)\n\", total / dd
    printf \"fill alone / dd: %.3f\n\", fill / dd"
  if [ "$h" = windows ]; then bench_wine_stop; fi
done
