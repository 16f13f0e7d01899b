# The end-to-end scenarios that are the same on both homes, written once
# against the home_* calls that home_terminal.bash and home_wine.bash
# implement (the list is at the top of home_terminal.bash). Needs lib.bash
# and one of the homes sourced and set up (home_ready).
#
#   scenario_stopped_run FILE     a run just started is stopped by a click
#   scenario_closed_during_run DIR
#                                 the program is closed during a run
#   scenario_full_disk DIR        as root: a full disk and the box that says so
#
# scenario_places NAME sets where they happen: work, a scratch folder, and
# disk, the full disk's mount point, both under out and gone with the
# program when the script ends.

RUN_GIB=5  # long enough that no run below ends before it is stopped

scenario_places() {
  work=$out/$1-run
  disk=$out/$1-disk
  trap scenario_cleanup EXIT
}
scenario_cleanup() {
  home_end
  unmount "$disk"
  rm -rf "$work" "$disk"
}

# room_for_run_or_skip DIR [NOTE]: skips, adding NOTE, unless DIR has room
# for a run of RUN_GIB and some to spare.
room_for_run_or_skip() {
  [ "$(free_mib "$1")" -ge $(((RUN_GIB + 1) * 1024)) ] ||
    skip "a run of $RUN_GIB GiB needs $((RUN_GIB + 1)) GiB free in $1${2:+ $2}"
}

clock_at_least() { [ "$(home_clock_seconds)" -ge "$1" ]; }
clock_is() { [ "$(home_clock_text)" = "$1" ]; }
bar_beyond() { [ "$(home_bar)" -gt "$1" ]; }

# check_cut_short FILE: the run that wrote FILE ended before its RUN_GIB,
# and left whole filler chunks.
check_cut_short() {
  [ "$(file_size "$1")" -lt $((RUN_GIB * 1024 * CHUNK)) ] || fail "the run went on to its end"
  check_whole_chunks "$1"
}

# scenario_stopped_run FILE: a run of RUN_GIB writing FILE has just been
# started with Play. The clock counts, the bar and the file grow; a click on
# Stop ends the run, the file stops growing at whole chunks and the clock
# goes back to 00:00:00. Keeps the screens "running" and "stopped".
scenario_stopped_run() {
  local file=$1 at size
  poll 20 "the clock to show two seconds" clock_at_least 2
  poll 20 "the progress bar to show" bar_beyond 0
  at=$(home_bar)
  size=$(file_size "$file")
  poll 20 "the progress bar to grow beyond $at" bar_beyond "$at"
  poll 20 "the file to grow" grows "$file" "$size"
  home_keep running
  say "running: the clock counts ($(home_clock_text)), the bar grows ($(home_bar_text)), the file grows"

  home_click_stop
  poll 10 "the clock to go back to 00:00:00" clock_is "00:00:00"
  poll 20 "the file to stop growing" size_settles "$file"
  home_keep stopped
  check_cut_short "$file"
  say "Stop (a click) ended the run and set the clock to 00:00:00"
}

# scenario_closed_during_run DIR: the program in DIR is closed as a person
# closes it while a run of RUN_GIB writes; it ends cleanly and the file
# holds whole chunks.
scenario_closed_during_run() {
  local file=$1/relleno.bin
  rm -f "$file"
  home_launch "$1"
  home_play "$RUN_GIB" relleno.bin
  poll 20 "the run to write" grows "$file" $((4 * CHUNK))
  home_quit
  poll 20 "the file to stop growing" size_settles "$file"
  check_cut_short "$file"
}

# scenario_full_disk DIR: as root, a tmpfs on DIR with room for the program
# and a few chunks; a run of 1 GiB ends with the box "Disco lleno: escritos N
# de 1024 MiB.", N being the chunks that fit, and the file holds N MiB.
# Where no tmpfs can be mounted, skips (ends the script) and says why.
scenario_full_disk() {
  local disk=$1 why free fits size
  why=$(can_mount_tmpfs) || skip "the full disk: $why (the other steps passed)"
  mount_small_disk "$disk" $(($(file_size "$HOME_PROGRAM") + 5 * CHUNK)) || fail "could not mount a tmpfs on $disk"
  home_install "$disk"
  free=$(df -B1 --output=avail "$disk" | tail -1 | tr -d ' ')
  fits=$((free / CHUNK))
  home_launch "$disk"
  home_play 1 relleno.bin
  poll 30 "the box that says the disk is full" home_box_says "Disco lleno: escritos $fits de 1024 MiB."
  home_keep disk-full
  size=$(file_size "$disk/relleno.bin")
  # The chunk that did not fit is cut off again: the file is what the box says.
  [ "$size" -eq $((fits * CHUNK)) ] || fail "the file holds $size bytes, not the $fits MiB the box counts"
  say "the box says \"Disco lleno: escritos $fits de 1024 MiB.\"; the file holds $fits MiB"
  home_key_enter
  poll 10 "the box to close" home_box_gone "Disco lleno"
  home_quit
}
