# Sourced by the end-to-end scripts: how they report, wait and look at the
# filler file. A script exits 0 when it passed, 77 when it skipped (with its
# reason) and 1 when it failed (with what it was waiting for or found).

CHUNK=1048576

say() { echo "  $*"; }
skip() { echo "  skipped: $*"; exit 77; }
fail() {
  echo "  FAILED: $*"
  declare -F on_failure >/dev/null && on_failure
  exit 1
}

# poll SECONDS WHAT COMMAND...: runs COMMAND every fifth of a second until it
# succeeds; fails naming WHAT when SECONDS have passed. Waiting for what a
# person would see, instead of sleeping a fixed time, keeps the checks
# steady on a busy machine.
poll() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "waited ${seconds}s for: $what"
    sleep 0.2
  done
}

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }
# grows FILE BYTES: FILE holds more than BYTES.
grows() { [ "$(file_size "$1")" -gt "$2" ]; }

# clock_seconds HH:MM:SS: the clock's time in seconds; -1 for what is not a
# clock (none on the screen).
clock_seconds() {
  [[ $1 =~ ^([0-9]{2}):([0-9]{2}):([0-9]{2})$ ]] || { echo -1; return; }
  echo $((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

# free_mib DIR: MiB free on the filesystem of DIR.
free_mib() { df -Pk "$1" | awk 'NR == 2 { print int($4 / 1024) }'; }

# size_settles FILE: true once FILE has kept its size for half a second.
size_settles() {
  local before
  before=$(file_size "$1")
  sleep 0.5
  [ "$(file_size "$1")" = "$before" ]
}

# chunk_is_filler FILE INDEX: the chunk is zero but for its last byte,
# which is 1 to 255.
chunk_is_filler() {
  local zeros last
  zeros=$(dd if="$1" bs=$CHUNK skip="$2" count=1 2>/dev/null | head -c $((CHUNK - 1)) | tr -d '\0' | wc -c)
  last=$(dd if="$1" bs=$CHUNK skip="$2" count=1 2>/dev/null | tail -c 1 | od -An -tu1 | tr -d ' ')
  [ "$zeros" = 0 ] && [ -n "$last" ] && [ "$last" -ge 1 ] && [ "$last" -le 255 ]
}

# check_whole_chunks FILE: the file is made of whole filler chunks (the
# first and the last are looked at byte by byte).
check_whole_chunks() {
  local size chunks
  size=$(file_size "$1")
  [ "$size" -gt 0 ] || fail "$1 is empty or missing"
  [ $((size % CHUNK)) -eq 0 ] || fail "$1 holds $size bytes, not whole 1 MiB chunks"
  chunks=$((size / CHUNK))
  chunk_is_filler "$1" 0 || fail "the first chunk of $1 is not zeros ending in a byte from 1 to 255"
  chunk_is_filler "$1" $((chunks - 1)) || fail "the last chunk of $1 is not zeros ending in a byte from 1 to 255"
  say "the file holds $chunks whole chunks of 1 MiB"
}

# can_mount_tmpfs: true where this script may mount a small disk (root, and
# a kernel and container that allow it); otherwise prints why not.
can_mount_tmpfs() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "needs root to mount a small tmpfs"
    return 1
  fi
  local probe
  probe=$(mktemp -d)
  if ! mount -t tmpfs -o size=1m tmpfs "$probe" 2>/dev/null; then
    rmdir "$probe"
    echo "mount -t tmpfs is not allowed here"
    return 1
  fi
  umount "$probe"
  rmdir "$probe"
}

# mount_small_disk DIR BYTES: a tmpfs of BYTES (rounded up to whole MiB) on DIR.
mount_small_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o size=$((($2 + CHUNK - 1) / CHUNK))m tmpfs "$1"
}

# unmount DIR: unmounts DIR if something is mounted there, retrying while a
# process that just ended still holds it.
unmount() {
  local tries
  for tries in $(seq 50); do
    mountpoint -q "$1" || return 0
    umount "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  umount -l "$1"
}
