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

# Fields: script | step | state | painted=[label ids]. The state must be the
# same; the labels the stand-in painted must be among those Windows painted.
awk -F' [|] ' -v standin="$out/stand-in.log" '
  function ids(field, into,    list, n, i) {
    delete into
    sub(/^painted=\[/, "", field); sub(/\]$/, "", field)
    n = split(field, list, ",")
    for (i = 1; i <= n; i++) into[list[i]] = 1
  }
  {
    if ((getline other < standin) <= 0) other = "(no line)"
    lines++
    split(other, s, " [|] ")
    if (s[1] == $1 && s[2] == $2 && s[3] == $3) {
      ids(s[4], ours); ids($4, theirs); extra = ""
      for (id in ours) if (!(id in theirs)) extra = extra " " id
      if (extra == "") next
      if (++differences <= 20)
        printf "script \"%s\", step %s: the stand-in painted labels Wine did not:%s\n  stand-in: %s\n  Wine:     %s\n", $1, $2, extra, s[4], $4
      next
    }
    if (++differences <= 20) {
      printf "script \"%s\", step %s:\n  stand-in: %s\n  Wine:     %s\n", $1, $2, s[3], $3
    }
  }
  END {
    if ((getline other < standin) > 0) { differences++; print "the stand-in logged more lines than Wine" }
    printf "%d lines compared, %d differ\n", lines, differences
    exit differences > 0
  }' "$out/windows.log"
