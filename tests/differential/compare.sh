#!/usr/bin/env bash
# The differential test: plays every script against the stand-in (the native
# build's recorder) and under Wine (this build's recorder, through the
# emulator), each from a scratch folder of its own (record.sh), at the same
# time, then compares the two logs line by line. A difference fails with the
# script, the step and both lines.
#
#   compare.sh NATIVE_RECORDER WINDOWS_RECORDER [EMULATOR...]
set -uo pipefail
here=$(dirname "$0")
native=$1 windows=$2
shift 2
out=${TMPDIR:-/tmp}/colmatron-differential.$$
mkdir -p "$out" || exit 1
trap 'rm -rf "$out"' EXIT

if [ ! -x "$native" ]; then
  echo "the native build's recorder is missing: $native"
  echo "(build the POSIX home first, or point COLMATRON_NATIVE_RECORDER at it)"
  exit 1
fi
# The two homes share no display and no folder, so they record side by side.
bash "$here/record.sh" "$native" "$out/stand-in.log" >"$out/stand-in.out" 2>&1 &
standin=$!
bash "$here/record.sh" "$windows" "$out/windows.log" "$@"
wine_status=$?
wait $standin
standin_status=$?
cat "$out/stand-in.out"
[ $standin_status = 0 ] || { echo "the recorder failed on the stand-in"; exit 1; }
[ $wine_status = 0 ] || { echo "the recorder failed under Wine"; exit 1; }

# Fields: script | step | state | painted=[label ids]. Every field must be
# the same, the labels that painted in each step too. Windows repaints what
# a window uncovers; the scripts never uncover a label on Windows' screen
# (its message boxes stand beside the main window there), and the stand-in's
# desktop keeps each window's picture when another moves off it, so a label
# paints only where the program or a control made it paint, on both homes.
awk -v standin="$out/stand-in.log" '
  {
    if ((getline other < standin) <= 0) other = "(no line)"
    lines++
    if (other == $0) next
    split(other, s, " [|] "); split($0, w, " [|] ")
    if (++differences <= 20) {
      if (s[1] == w[1] && s[2] == w[2] && s[3] == w[3])
        printf "script \"%s\", step %s: the labels painted differ\n  stand-in: %s\n  Wine:     %s\n", w[1], w[2], s[4], w[4]
      else
        printf "script \"%s\", step %s:\n  stand-in: %s\n  Wine:     %s\n", w[1], w[2], other, $0
    }
  }
  END {
    if ((getline other < standin) > 0) { differences++; print "the stand-in logged more lines than Wine" }
    printf "%d lines compared, %d differ\n", lines, differences
    exit differences > 0
  }' "$out/windows.log"
