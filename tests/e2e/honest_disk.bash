# The program on disks that fail or lie, one scenario a function, written
# against the home_* calls (home_terminal.bash, home_wine.bash) so each runs
# on both homes. What the window says must be what the disk holds:
#
#   not_filler    an earlier file that is not a filler file is asked about
#                 (default No), and No keeps it and starts nothing
#   slow          a 256 MiB disk at 40 MB/s and a run of 1 GiB: the box "Disco
#                 lleno" comes only once its N MiB are on the disk (the stick
#                 is pulled the moment the box shows, and put back: the file
#                 holds those N MiB), and the clock shows the real time
#   pulled        the stick is pulled out mid-run: the box counts only what
#                 the disk holds once back, and none of it is lost
#   region        4 MiB under the file fail: the box's N is what the disk
#                 holds, the file is cut back to it and reads back whole
#   read_only     a read-only disk: the run ends at once with the reason
#   compressing   btrfs compress=zstd: the box says the disk is not full
#
# Needs lib.bash, fault_disk.bash and a home sourced, $root set.

NAME=relleno.bin
MIB=1048576

# hd_disk SIZE [fault_disk_start options]: a new fault disk with the program
# on it (the program writes beside itself).
hd_disk() {
  fault_disk_stop
  fault_disk_start "$@" || fail "the fault disk did not start"
  home_install "$FAULT_DISK_MNT" || fail "could not put the program on the fault disk"
}

# hd_wait_box SECONDS ERE: waits for a box matching ERE and sets $box to its
# text.
hd_wait_box() {
  local seconds=$1 ere=$2 deadline=$((SECONDS + $1))
  until box=$(home_box "$ere"); do
    [ "$SECONDS" -ge "$deadline" ] && { home_keep failed; fail "waited ${seconds}s for a box that says: $ere"; }
    sleep 0.2
  done
}

# hd_box_gone TEXT: waits for the box that says TEXT to close. (The program
# is ended only after that: a Ctrl+C sent while the box was still closing
# was seen lost in the terminal.)
hd_box_gone() {
  local deadline=$((SECONDS + 10))
  while home_box "$1" >/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the box that says \"$1\" did not close"
    sleep 0.2
  done
}

# hd_written_of TEXT: the first "escritos N" count of a box text.
hd_written_of() { grep -oE 'escritos [0-9]+' <<<"$1" | head -1 | cut -d' ' -f2; }

# hd_check_chunks FILE COUNT: the file holds COUNT whole filler chunks (each
# zero but for its last byte), and reads back without an error.
hd_check_chunks() {
  local file=$1 count=$2 k size
  size=$(file_size "$file")
  [ "$size" = $((count * MIB)) ] || fail "$file holds $size bytes, not the $count MiB the box counts"
  dd if="$file" of=/dev/null bs=1M status=none || fail "$file does not read back"
  for ((k = 0; k < count; k++)); do
    cmp -s -n $((MIB - 1)) -i $((k * MIB)):0 "$file" /dev/zero || fail "chunk $k of $file is not a filler chunk"
    [ "$(od -An -tu1 -j $((k * MIB + MIB - 1)) -N1 "$file" | tr -d ' ')" != 0 ] ||
      fail "chunk $k of $file ends in 0, not a filler byte"
  done
}

scenario_not_filler() {
  echo "  $HOME_NAME: an earlier file that is not a filler file"
  local dir=$root/build/e2e/honest-$HOME_NAME
  rm -rf "$dir" && mkdir -p "$dir"
  home_install "$dir"
  printf 'notas de alguien\n' >"$dir/$NAME"
  home_launch "$dir"
  home_play 1 "$NAME"
  hd_wait_box 20 "Ya existe «$NAME» y no es un fichero de relleno\. ¿Borrarlo y llenarlo\?"
  home_keep not-filler
  home_key_enter  # the default button: No
  hd_box_gone "Ya existe"
  sleep 1
  [ "$(cat "$dir/$NAME")" = "notas de alguien" ] || fail "No did not keep the earlier file"
  [ "$(home_clock_seconds)" = 0 ] || fail "a run started after No"
  home_quit
  rm -rf "$dir"
  say "the box asks \"$box\"; Enter (No) keeps the file and starts no run"
}

scenario_slow() {
  echo "  $HOME_NAME: a 256 MiB disk at 40 MB/s, a run of 1 GiB"
  hd_disk 256M
  fault_disk_set "speed 40"
  home_launch "$FAULT_DISK_MNT"
  local started
  home_play 1 "$NAME"
  started=$(date +%s%N)
  hd_wait_box 180 'Disco lleno: escritos [0-9]+ de 1024 MiB\.'
  # The stick is pulled the moment the box shows.
  fault_disk_set pull
  local elapsed_ms=$((($(date +%s%N) - started) / 1000000)) on_disk clock n
  on_disk=$(fault_disk_stat written)
  home_keep slow-disk
  # The clock, kept after a run, is read once the box is closed (the box may
  # cover it).
  home_key_enter
  hd_box_gone "Disco lleno"
  clock=$(home_clock_seconds)
  n=$(hd_written_of "$box")
  home_kill
  [ "$n" -gt 0 ] || fail "the box says $n MiB"
  fault_disk_replug || fail "the disk did not mount again after it was put back"
  hd_check_chunks "$FAULT_DISK_MNT/$NAME" "$n"
  # The clock is the real time of the run, which ended before the box was
  # seen here: it may show a second less (it counts whole seconds).
  [ "$clock" -le $((elapsed_ms / 1000 + 1)) ] && [ "$clock" -ge $((elapsed_ms / 1000 - 2)) ] ||
    fail "the clock showed ${clock}s at the box, seen ${elapsed_ms} ms after Play was pressed"
  say "box \"$box\" after $elapsed_ms ms, clock ${clock}s; the disk had taken $((on_disk / MIB)) MiB;" \
    "pulled then, it holds the $n MiB"
}

scenario_pulled() {
  echo "  $HOME_NAME: the stick is pulled out mid-run"
  hd_disk 256M
  fault_disk_set "speed 200" "pull-after 96M"
  home_launch "$FAULT_DISK_MNT"
  home_play 1 "$NAME"
  hd_wait_box 120 'No se pudo escribir todo el fichero: escritos [0-9]+ de 1024 MiB\.'
  home_keep pulled
  local n size
  n=$(hd_written_of "$box")
  home_kill
  fault_disk_replug || fail "the disk did not mount again after it was put back"
  size=$(file_size "$FAULT_DISK_MNT/$NAME")
  # Nothing the box counts may be missing. The file could not be cut back on
  # a disk that was gone; what the system wrote out after the last flush the
  # run saw succeed may be there too, and must be whole as well.
  [ "$size" -ge $((n * MIB)) ] ||
    fail "the box says $n MiB, the disk holds $((size / MIB)) MiB of $NAME once back ($size bytes)"
  hd_check_chunks "$FAULT_DISK_MNT/$NAME" $((size / MIB))
  say "box \"$box\"; back in, the disk holds $((size / MIB)) MiB of the file, all whole"
}

scenario_region() {
  echo "  $HOME_NAME: 4 MiB under the file fail"
  hd_disk 256M
  # Where the file can go: the room a trial file takes on this disk. The run
  # fills the disk, but where it starts is the file system's choice, so a
  # few stretches of 4 MiB in that room fail, and the run meets one of them.
  dd if=/dev/zero of="$FAULT_DISK_MNT/$NAME" bs=1M count=160 conv=fsync status=none || fail "the trial file"
  local k start length n regions=()
  for k in 30 70 110 150; do
    read -r start length <<<"$(fault_disk_extent "$FAULT_DISK_MNT/$NAME" $k)"
    [ -n "$start" ] || fail "MiB $k of the trial file was not found on the disk"
    regions+=("fail $start 4M")
  done
  rm "$FAULT_DISK_MNT/$NAME" && sync
  fault_disk_set "${regions[@]}"
  home_launch "$FAULT_DISK_MNT"
  home_play 1 "$NAME"
  hd_wait_box 120 '(No se pudo escribir todo el fichero|Disco lleno): escritos [0-9]+ de 1024 MiB\.'
  home_keep region
  [ "$(fault_disk_stat errors)" -gt 0 ] || fail "the run never touched the failing regions (${regions[*]}); box: $box"
  case $box in Disco*) fail "the box says the disk is full, but a region failed under the file: $box" ;; esac
  n=$(hd_written_of "$box")
  home_key_enter
  hd_box_gone "No se pudo escribir"
  home_quit
  fault_disk_remount || fail "the remount failed"
  hd_check_chunks "$FAULT_DISK_MNT/$NAME" "$n"
  say "box \"$box\"; the file is cut back to those $n MiB and reads back whole (the regions still failing)"
}

scenario_read_only() {
  echo "  $HOME_NAME: a read-only disk"
  hd_disk 64M
  mount -o remount,ro "$FAULT_DISK_MNT" || fail "could not make the disk read-only"
  home_launch "$FAULT_DISK_MNT"
  local started=$SECONDS
  home_play 10 "$NAME"
  hd_wait_box 20 "No se pudo escribir «$NAME»: [^«»]+\."
  home_keep read-only
  local took=$((SECONDS - started)) clock
  [ ! -e "$FAULT_DISK_MNT/$NAME" ] || fail "a file was made on a read-only disk"
  home_key_enter
  hd_box_gone "No se pudo escribir"
  clock=$(home_clock_seconds)
  [ "$clock" -ge 0 ] && [ "$clock" -le 1 ] || fail "the clock ran to ${clock}s before the box"
  home_quit
  say "box \"$box\" within ${took}s, clock ${clock}s"
}

scenario_compressing() {
  echo "  $HOME_NAME: a disk that compresses (btrfs compress=zstd)"
  local why
  if ! why=$(fault_disk_btrfs_available); then
    say "skipped: $why"
    return
  fi
  hd_disk -t btrfs -o compress=zstd 256M
  home_launch "$FAULT_DISK_MNT"
  home_play 1 "$NAME"
  hd_wait_box 240 'El disco solo ocupó [0-9]+ MiB por los 1024 MiB escritos: comprime o no guarda los ceros, así que no está lleno\.'
  home_keep compressing
  home_key_enter
  hd_box_gone "El disco solo"
  home_quit
  [ "$(file_size "$FAULT_DISK_MNT/$NAME")" = $((1024 * MIB)) ] || fail "the file is not 1 GiB"
  say "box \"$box\""
}

# hd_run_all: every scenario on the home sourced; HONEST_DISK_ONLY="slow
# region" runs only those.
hd_run_all() {
  local why name
  home_ready
  for name in ${HONEST_DISK_ONLY:-not_filler slow pulled region read_only compressing}; do
    if [ "$name" != not_filler ] && ! why=$(fault_disk_available); then
      skip "the fault disk: $why (the steps before passed)"
    fi
    "scenario_$name"
  done
}
