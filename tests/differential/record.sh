#!/usr/bin/env bash
# Runs the differential recorder from a scratch folder of its own: the
# program writes its files beside its executable, so the recorder is copied
# there and started from there. As root the folder is a small tmpfs with
# room for four chunks and a half beside the recorder, so the run scripts
# meet a full disk, and the box that says so, after the same chunk on every
# home. Without root it is a plain temporary folder and the disk never
# fills; this says so. The log ends with a line naming the folder's kind,
# so two logs made on different kinds of folder never compare equal.
#
#   record.sh RECORDER LOG [RUNNER...] [-- RECORDER_ARGS...]
#   RUNNER starts it, e.g. Wine
set -u
recorder=$1 log=$2
shift 2
runner=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do runner+=("$1"); shift; done
[ $# -gt 0 ] && shift
chunk=1048576
room_kib=$((4 * 1024 + 512))

folder=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-record.XXXXXX") || exit 1
cleanup() {
  mountpoint -q "$folder" && umount "$folder"
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

kind="plain folder"
if [ "$(id -u)" = 0 ]; then
  exe_kib=$((($(stat -c %s "$recorder") + 4095) / 4096 * 4))
  if mount -t tmpfs -o size=$((exe_kib + room_kib))k colmatron-record "$folder"; then
    kind="small disk, room for 4 chunks"
  fi
fi
[ "$kind" = "plain folder" ] &&
  echo "SKIP (the disk-full box only): no small disk here (mounting a tmpfs needs root); the runs write to $folder"
cp "$recorder" "$folder/" || exit 1
if [ "$kind" != "plain folder" ]; then
  free=$(($(stat -f -c '%a * %S' "$folder")))
  if [ $((free / chunk)) != 4 ]; then
    echo "the small disk has $free bytes free beside the recorder, not room for 4 chunks"
    exit 1
  fi
fi
"${runner[@]}" "$folder/$(basename "$recorder")" "$log" "$@"
status=$?
printf 'scratch folder | %s\n' "$kind" >>"$log"
exit $status
