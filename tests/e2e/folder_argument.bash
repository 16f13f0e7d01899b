# The folder on the command line, written against the home_* calls
# (home_terminal.bash, home_wine.bash) so it runs on both homes: the program
# in one folder, started with another on its command line (a name with a
# blank and a non-ASCII letter, which every quoting on the way must keep),
# fills the other, and its own folder gets nothing.
#
# Needs lib.bash and a home sourced and set up (home_ready), $root set.

fa_run() {
  local base=$root/build/e2e/folder-argument-$HOME_NAME
  rm -rf "$base"
  mkdir -p "$base/own" "$base/otra carpeta ñ"
  [ "$(free_mib "$base")" -ge 2048 ] || skip "a run of 1 GiB, stopped early, wants 2 GiB free in $base"
  local own=$base/own other="$base/otra carpeta ñ"

  echo "  the program in own/, started with \"otra carpeta ñ\" on its command line"
  home_install "$own"
  home_launch "$own" "$other"
  home_play 1 relleno.bin
  poll 30 "the file to grow in the given folder" grows "$other/relleno.bin" $((2 * CHUNK))
  home_keep folder-argument
  home_quit
  [ ! -e "$own/relleno.bin" ] || fail "the program's own folder got a file too"
  poll 20 "the file to stop growing" size_settles "$other/relleno.bin"
  check_whole_chunks "$other/relleno.bin"
  say "the given folder was filled, the program's own was not"
  rm -rf "$base"
}
