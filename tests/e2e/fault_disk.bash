# Sourced by the checks that need a disk that lies or fails: the fault disk
# (build/posix/fault-disk, see tests/e2e/fault_disk.c) under a loop device,
# with a real file system on it, mounted in a scratch folder.
#
#   fault_disk_available            true, or prints why not (root, /dev/fuse,
#                                   fault-disk built, loop devices, tools)
#   fault_disk_start [-t ext4|btrfs|none] [-o MOUNT_OPTIONS] SIZE [FAULT...]
#                                   a disk of SIZE (bytes, or 64M, 1G), made
#                                   and mounted on $FAULT_DISK_MNT; then each
#                                   FAULT ("speed 40", "fail 100M 4M", ...) is
#                                   set: the file system is made on a sound
#                                   disk. With -t none only the disk file
#                                   ($FAULT_DISK_FILE): no loop device, no
#                                   file system. Fails (non-zero) with a
#                                   message.
#   fault_disk_set FAULT...         changes the faults now (fault-disk's
#                                   control lines: speed, drop-past, wrap,
#                                   fail, fail-reads, heal, pull-after, pull,
#                                   plug, clear)
#   fault_disk_stat NAME            a counter or setting: written, read,
#                                   errors, pulled, speed, ...
#   fault_disk_drop_caches          drops what the system keeps in memory that
#                                   is clean, so reads reach the disk
#   fault_disk_remount              unmounts and mounts again (the faults
#                                   stay): reads now come from the disk
#   fault_disk_replug               a pulled-out stick put back: unmount,
#                                   detach, "plug", attach, mount
#   fault_disk_extent FILE MIB      "START LENGTH" lines: the bytes on the disk
#                                   that hold MiB MIB of FILE (ext4; filefrag)
#   fault_disk_stop                 unmounts and takes everything down; also
#                                   run on exit, whatever way the script ends
#
# After fault_disk_start: FAULT_DISK_MNT (the mounted file system),
# FAULT_DISK_DEV (the loop device), FAULT_DISK_FILE (the disk as fault-disk
# serves it), FAULT_DISK_CONTROL (the control file), FAULT_DISK_FS (ext4,
# btrfs or none). One disk at a time per script. Needs lib.bash sourced
# first.
#
# The first fault_disk_start adds fault_disk_stop to the script's EXIT trap
# (before what is there). A script that sets its own EXIT trap afterwards
# calls fault_disk_stop in it.
#
# The loop device reads and writes the disk file as a file (no --direct-io):
# the fault disk serves it with FUSE's direct_io, so every read and write of
# the loop device reaches fault-disk all the same, and the loop's own
# direct I/O only costs speed here (about 2.5 x slower under ext4). Set
# FAULT_DISK_LOOP_DIO=on to have it anyway.

FAULT_DISK_PROGRAM=${FAULT_DISK_PROGRAM:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/posix/fault-disk}
FAULT_DISK_DIR= FAULT_DISK_MNT= FAULT_DISK_DEV= FAULT_DISK_CONTROL= FAULT_DISK_FS= FAULT_DISK_PID=
FAULT_DISK_FILE=
FAULT_DISK_MOUNT_OPTIONS=

fault_disk_available() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "the fault disk needs root (FUSE, a loop device, mount)"
    return 1
  fi
  [ -x "$FAULT_DISK_PROGRAM" ] ||
    { echo "$FAULT_DISK_PROGRAM is not built (it needs libfuse3: scripts/setup test installs it)"; return 1; }
  [ -c /dev/fuse ] || { echo "there is no /dev/fuse here"; return 1; }
  local tool
  for tool in losetup mkfs.ext4 filefrag fusermount3 mountpoint; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup test installs it)"; return 1; }
  done
  [ -e /dev/loop-control ] || modprobe loop 2>/dev/null
  losetup -f >/dev/null 2>&1 || { echo "no free loop device here"; return 1; }
}

# fault_disk_btrfs_available: true where a compressing btrfs can be made.
fault_disk_btrfs_available() {
  command -v mkfs.btrfs >/dev/null || { echo "mkfs.btrfs is missing (package btrfs-progs)"; return 1; }
  grep -qw btrfs /proc/filesystems || modprobe btrfs 2>/dev/null || { echo "this kernel has no btrfs"; return 1; }
}

_fault_disk_say() { echo "  fault disk: $*" >&2; }

fault_disk_start() {
  local fs=ext4 options= OPTIND=1 opt
  while getopts t:o: opt; do
    case $opt in
      t) fs=$OPTARG ;;
      o) options=$OPTARG ;;
      *) return 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  local size=$1
  shift
  [ -z "$FAULT_DISK_DIR" ] || { _fault_disk_say "a disk is already started"; return 1; }
  FAULT_DISK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-fault.XXXXXX") || return 1
  mkdir -p "$FAULT_DISK_DIR/fuse" "$FAULT_DISK_DIR/mnt"
  case $(trap -p EXIT) in
    *fault_disk_stop*) ;;
    '') trap fault_disk_stop EXIT ;;
    *) eval "trap -- 'fault_disk_stop; '$(trap -p EXIT | sed -e "s/^trap -- //" -e "s/ EXIT\$//") EXIT" ;;
  esac
  FAULT_DISK_FS=$fs
  FAULT_DISK_MOUNT_OPTIONS=$options
  FAULT_DISK_MNT=$FAULT_DISK_DIR/mnt
  FAULT_DISK_CONTROL=$FAULT_DISK_DIR/fuse/control
  FAULT_DISK_FILE=$FAULT_DISK_DIR/fuse/disk
  "$FAULT_DISK_PROGRAM" --image="$FAULT_DISK_DIR/image" --size="$size" "$FAULT_DISK_DIR/fuse" -f \
    -o max_threads=8 >"$FAULT_DISK_DIR/fault-disk.log" 2>&1 &
  FAULT_DISK_PID=$!
  local tries
  for tries in $(seq 100); do
    [ -e "$FAULT_DISK_CONTROL" ] && break
    kill -0 "$FAULT_DISK_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -e "$FAULT_DISK_CONTROL" ] ||
    { _fault_disk_say "fault-disk did not start: $(cat "$FAULT_DISK_DIR/fault-disk.log")"; return 1; }
  if [ "$fs" = none ]; then
    [ $# -eq 0 ] || fault_disk_set "$@"
    return
  fi
  _fault_disk_attach || return 1
  case $fs in
    ext4) mkfs.ext4 -q -F -b 4096 -m 0 -E nodiscard,lazy_itable_init=0,lazy_journal_init=0 "$FAULT_DISK_DEV" ;;
    btrfs) mkfs.btrfs -q -f --nodiscard "$FAULT_DISK_DEV" >/dev/null ;;
    *) _fault_disk_say "no such file system: $fs"; return 2 ;;
  esac || { _fault_disk_say "mkfs.$fs failed"; return 1; }
  _fault_disk_mount || return 1
  [ $# -eq 0 ] || fault_disk_set "$@"
}

_fault_disk_attach() {
  FAULT_DISK_DEV=$(losetup -f --show --direct-io="${FAULT_DISK_LOOP_DIO:-off}" "$FAULT_DISK_FILE") ||
    { _fault_disk_say "losetup failed"; return 1; }
}

_fault_disk_mount() {
  mount -t "$FAULT_DISK_FS" ${FAULT_DISK_MOUNT_OPTIONS:+-o "$FAULT_DISK_MOUNT_OPTIONS"} "$FAULT_DISK_DEV" \
    "$FAULT_DISK_MNT" || { _fault_disk_say "mount of $FAULT_DISK_FS failed"; return 1; }
}

_fault_disk_umount() { unmount "$FAULT_DISK_MNT"; }

fault_disk_set() {
  local line
  for line in "$@"; do
    echo "$line" >"$FAULT_DISK_CONTROL" || { _fault_disk_say "fault-disk did not take \"$line\""; return 1; }
  done
}

fault_disk_stat() { awk -v n="$1" '$1 == n { print $2; exit }' "$FAULT_DISK_CONTROL"; }

fault_disk_drop_caches() {
  echo 3 >/proc/sys/vm/drop_caches
  blockdev --flushbufs "$FAULT_DISK_DEV" 2>/dev/null
  return 0
}

fault_disk_remount() {
  _fault_disk_umount && fault_disk_drop_caches && _fault_disk_mount
}

fault_disk_replug() {
  _fault_disk_umount
  losetup -d "$FAULT_DISK_DEV" 2>/dev/null
  FAULT_DISK_DEV=
  fault_disk_set plug || return 1
  _fault_disk_attach && _fault_disk_mount
}

# fault_disk_extent FILE MIB: the parts of the file's MiB MIB on the disk, one
# "START LENGTH" (bytes) a line; nothing for a hole. The offsets filefrag
# gives are the disk's own on ext4 (not on btrfs, whose are its own logical
# addresses).
fault_disk_extent() {
  local mib=$2
  filefrag -v "$1" | awk -v first=$((mib * 1048576)) -v end=$(((mib + 1) * 1048576)) '
    /blocks of [0-9]+ bytes/ { for (i = 1; i <= NF; i++) if ($i == "of") b = $(i + 1) }
    $1 ~ /^[0-9]+:$/ {
      gsub(/\.\./, " "); gsub(/:/, " ")
      split($0, f, " ")  # index, logical first, logical last, physical first, physical last, length
      lo = f[2] * b; hi = (f[3] + 1) * b
      if (hi <= first || lo >= end) next
      s = lo > first ? lo : first; e = hi < end ? hi : end
      printf "%d %d\n", f[4] * b + (s - lo), e - s
    }'
}

# Every step is allowed to fail (each is tried whatever came before, also
# under set -e): it runs on the way out of a script that failed.
fault_disk_stop() {
  [ -n "$FAULT_DISK_DIR" ] || return 0
  if [ -n "$FAULT_DISK_DEV" ]; then
    _fault_disk_umount || true
    losetup -d "$FAULT_DISK_DEV" 2>/dev/null || true
  fi
  if mountpoint -q "$FAULT_DISK_DIR/fuse"; then
    fusermount3 -u "$FAULT_DISK_DIR/fuse" 2>/dev/null || fusermount3 -u -z "$FAULT_DISK_DIR/fuse" || true
  fi
  if [ -n "$FAULT_DISK_PID" ]; then
    local tries
    for tries in $(seq 50); do kill -0 "$FAULT_DISK_PID" 2>/dev/null || break; sleep 0.1; done
    kill "$FAULT_DISK_PID" 2>/dev/null || true
    wait "$FAULT_DISK_PID" 2>/dev/null || true
  fi
  rm -rf "$FAULT_DISK_DIR" || true
  FAULT_DISK_DIR= FAULT_DISK_MNT= FAULT_DISK_DEV= FAULT_DISK_CONTROL= FAULT_DISK_PID= FAULT_DISK_FILE=
}
