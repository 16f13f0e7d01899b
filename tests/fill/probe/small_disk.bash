# Sourced by the probe's checks that run it from a small disk of their own:
#
#   small_disk_folder NAME WHY
#
# skips (exit 77) saying WHY unless this runs as root (only root mounts a
# disk), then makes $disk, an empty folder for the caller to mount a tmpfs
# on, unmounted and removed again however the script ends. Also sets
# $chunk, the size of a filler chunk.

chunk=1048576

small_disk_folder() {
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: $2"
    exit 77
  fi
  disk=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-$1.XXXXXX") || exit 1
  trap _small_disk_cleanup EXIT
  trap 'exit 1' INT TERM
}

_small_disk_cleanup() {
  mountpoint -q "$disk" && umount "$disk"
  rmdir "$disk"
}
