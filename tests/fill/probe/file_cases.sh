#!/usr/bin/env bash
# What a run may touch, as one table of file-system cases. For each case a
# folder holds the probe and what the case puts there (with a folder beside
# it for links to lead to); the probe runs one fill of the typed name,
# stopped after two chunks, and the folder and the one beside it are then
# compared byte for byte with what the case expects, and so is the box. An
# earlier file of the name is one the user agreed to replace (the probe's
# "replace": Yes to the window's question).
#
#   file_cases.sh disk  PROBE [RUNNER...]   on the disk the build lies on
#   file_cases.sh exfat PROBE [RUNNER...]   on a small exFAT disk (FUSE, loop
#                                           device): root only, else skipped
# RUNNER starts the probe, e.g. Wine: then the Windows home is tested.
# Exits 0 (passed), 77 (skipped, with the reason) or 1 (failed).
set -u
where=$1
probe=$2
shift 2
home=posix
[ $# -gt 0 ] && home=windows
chunk=1048576
not_written="No se pudo escribir todo el fichero: escritos 0 de 1024 MiB."

if [ "$where" = exfat ]; then
  [ "$(id -u)" = 0 ] || { echo "SKIP: an exFAT disk needs root to mount"; exit 77; }
  for tool in mkfs.exfat mount.exfat-fuse losetup; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (packages exfatprogs, exfat-fuse)"; exit 77; }
  done
fi
base=$(mktemp -d "$(dirname "$probe")/file-cases.XXXXXX") || exit 1
loop=
cleanup() {
  chattr -R -i "$base" 2>/dev/null
  if [ "$where" = exfat ]; then
    mountpoint -q "$base/disk" && umount "$base/disk"
    [ -n "$loop" ] && losetup -d "$loop"
  fi
  rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
root=$base
if [ "$where" = exfat ]; then
  # Room for the probe and some 40 MiB: the cases need 3 MiB each.
  truncate -s $(($(stat -c %s "$probe") / chunk + 48))M "$base/exfat.img" && mkfs.exfat "$base/exfat.img" >/dev/null || exit 1
  loop=$(losetup -f --show "$base/exfat.img") || { echo "SKIP: no loop device here"; exit 77; }
  mkdir "$base/disk"
  mount.exfat-fuse "$loop" "$base/disk" >/dev/null 2>&1 || { echo "SKIP: cannot mount exFAT through FUSE here"; exit 77; }
  root=$base/disk
fi

# The filler file of the first two chunks (last bytes 1 and 9).
filler_sha=$({ head -c $((chunk - 1)) /dev/zero; printf '\001'; head -c $((chunk - 1)) /dev/zero; printf '\011'; } |
  sha256sum | cut -d' ' -f1)

# One line per entry: path, type, mode, and the content's hash or the link's
# target. Folders are walked, links never followed.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%P\t%y\t%m\t%l\n' | LC_ALL=C sort | while IFS=$'\t' read -r p y m l; do
    [ "$y" = f ] && l=$(sha256sum <"$p" | cut -d' ' -f1)
    printf '%s\t%s\t%s\t%s\n' "$p" "$y" "$m" "$l"
  done)
}

# ---- the cases: each sets typed, and want: "+NAME" (the filler file now
# has that name, whatever was there), "-NAME" (removed), or skip="reason"
# where the case does not exist on this home or disk. A case whose name
# leads to something that cannot be written sets reason: the run ends at
# its first chunk and its box says why. Names with no safe target at all
# touch nothing and count every chunk as not written.
earlier() { head -c $((2 * chunk + chunk / 2)) /dev/zero | tr '\0' x >"$1"; }

case_plain() { typed=relleno.bin; earlier relleno.bin; want=("+relleno.bin"); }
case_read_only() { typed=relleno.bin; earlier relleno.bin; chmod 444 relleno.bin; want=("+relleno.bin"); }
case_other_case() {
  typed=viejo.bin
  earlier VIEJO.BIN
  if [ "$home/$where" = posix/disk ]; then want=("+viejo.bin"); else want=("-VIEJO.BIN" "+viejo.bin"); fi
}
case_two_other_cases() {
  typed=relleno.bin
  [ "$where" = exfat ] && { skip="exFAT holds only one of two names that differ in case"; return; }
  [ $home = windows ] && { skip="to Windows both names are the typed one; Wine takes one by its own directory order"; return; }
  earlier Relleno.bin
  earlier RELLENO.BIN
  want=("+relleno.bin")
}
case_trailing_space() {
  typed="relleno.bin "
  earlier relleno.bin
  if [ $home = windows ]; then want=("+relleno.bin"); else want=("+relleno.bin "); fi
}
case_trailing_dots() {
  typed="relleno.bin.."
  earlier relleno.bin
  if [ $home = windows ]; then want=("+relleno.bin"); else want=("+relleno.bin.."); fi
}
case_dot() { typed=.; want=(); }
case_dot_dot() { typed=..; want=(); }
case_three_dots() { typed=...; if [ $home = windows ]; then want=(); else want=("+..."); fi; }
case_spaces() { typed="   "; if [ $home = windows ]; then want=(); else want=("+   "); fi; }
no_links() { [ "$where" = exfat ] && skip="exFAT has no links"; }
case_link_to_file_outside() {
  typed=relleno.bin
  no_links && return
  echo outside >../outside/target && chmod 444 ../outside/target
  ln -s ../outside/target relleno.bin
  # POSIX removes the link itself; under Wine neither the delete nor the
  # open can tell the link from its target, so the run leaves it.
  if [ $home = windows ]; then want=(); reason="acceso denegado"; else want=("+relleno.bin"); fi
}
case_link_to_nothing_outside() {
  typed=relleno.bin
  no_links && return
  ln -s ../outside/missing relleno.bin
  if [ $home = windows ]; then want=(); reason="acceso denegado"; else want=("+relleno.bin"); fi
}
case_link_to_folder_outside() {
  typed=relleno.bin
  no_links && return
  mkdir ../outside/folder && echo keep >../outside/folder/inside.txt
  ln -s ../outside/folder relleno.bin
  want=()
  reason="acceso denegado"
}
case_hard_link() {
  typed=relleno.bin
  no_links && return
  echo "other name" >../outside/other
  ln ../outside/other relleno.bin
  want=("+relleno.bin")
}
case_folder() { typed=relleno.bin; mkdir relleno.bin && echo keep >relleno.bin/inside.txt; want=(); reason="acceso denegado"; }
case_immutable() {
  typed=relleno.bin
  [ "$where" = exfat ] && { skip="exFAT has no immutable files"; return; }
  [ "$(id -u)" = 0 ] || { skip="making a file immutable needs root"; return; }
  earlier relleno.bin
  chattr +i relleno.bin 2>/dev/null || { skip="this disk has no immutable files"; return; }
  want=()
  reason="acceso denegado"
}
case_named_pipe() {
  typed=relleno.bin
  [ "$where" = exfat ] && { skip="exFAT has no named pipes"; return; }
  mkfifo relleno.bin
  want=()  # no earlier file but a pipe: left as it is, and nothing written into it
  reason="el sistema no admite ese nombre"
}
case_folder_not_utf8() {
  typed=relleno.bin
  [ "$where" = exfat ] && { skip="exFAT names are UTF-16: no such folder"; return; }
  [ $home = windows ] && { skip="Wine cannot start a program from such a folder"; return; }
  want=("+relleno.bin")
}

cases=(plain read_only other_case two_other_cases trailing_space trailing_dots dot dot_dot three_dots spaces
  link_to_file_outside link_to_nothing_outside link_to_folder_outside hard_link folder immutable named_pipe
  folder_not_utf8)

status=0
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  case_dir=$root/$n
  [ $c = folder_not_utf8 ] && [ "$where" != exfat ] && case_dir=$root/$n-espa$'\xf1'a
  mkdir -p "$case_dir/in" "$case_dir/outside"
  cp "$probe" "$case_dir/in/" || exit 1
  typed= want=() skip= reason=
  pushd "$case_dir/in" >/dev/null || exit 1
  "case_$c"
  popd >/dev/null || exit 1
  if [ -n "$skip" ]; then
    echo "$c: skipped on $home/$where: $skip"
    rm -rf "$case_dir"
    continue
  fi
  before=$(snapshot "$case_dir")
  out=$(timeout 120 "$@" "$case_dir/in/$(basename "$probe")" 1 "$typed" 2 replace | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8)
  after=$(snapshot "$case_dir")
  box=$(sed -n 's/^box: //p' <<<"$out")

  expected=$before
  wrote=0
  for w in "${want[@]}"; do
    name=in/${w:1}
    expected=$(awk -F'\t' -v p="$name" '$1 != p' <<<"$expected")
    if [ "${w:0:1}" = + ]; then
      wrote=1
      mode=$(awk -F'\t' -v p="$name" '$1 == p { print $3 }' <<<"$after")
      expected=$(printf '%s\n%s\t%s\t%s\t%s' "$expected" "$name" f "${mode:-644}" "$filler_sha" | sed '/^$/d' | LC_ALL=C sort)
    fi
  done
  want_box=$not_written
  [ -n "$reason" ] && want_box="No se pudo escribir «$typed»: $reason."
  [ $wrote = 1 ] && want_box=
  problems=
  [ "$after" = "$expected" ] || problems="the folders differ from what was expected:
$(diff <(echo "$expected") <(echo "$after") | sed -n 's/^[<>]/  &/p')"
  [ "$box" = "$want_box" ] || problems="$problems
  the box says '$box', not '$want_box'"
  if [ -n "$problems" ]; then
    echo "FAIL: $c (typed '$typed') on $home/$where: $problems"
    status=1
  else
    echo "$c: typed '$typed' on $home/$where: ${want[*]:-nothing touched}${want_box:+, box '$want_box'}"
  fi
  chattr -R -i "$case_dir" 2>/dev/null
  rm -rf "$case_dir"  # room for the next case on a small disk
done

# On the small disk, a run that replaces a file of the name in another case
# and goes on until the disk is full: the file system keeps the name it
# looked up for a while after the delete, and the new file must still be
# made at once; the file ends with whole chunks, as many as the box says.
if [ "$where" = exfat ]; then
  dir=$root/full
  mkdir -p "$dir" && cp "$probe" "$dir/" && earlier "$dir/VIEJO.BIN"
  out=$(timeout 300 "$@" "$dir/$(basename "$probe")" 1 viejo.bin replace | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8)
  size=$(stat -c %s "$dir/viejo.bin" 2>/dev/null || echo 0)
  held=$((size / chunk))
  box=$(sed -n 's/^box: //p' <<<"$out")
  want_box="Disco lleno: escritos $held de 1024 MiB."
  draws=$(od -An -tu1 -v -j $((chunk - 1)) -w1 -N1 "$dir/viejo.bin" 2>/dev/null | tr -d ' ')
  if [ "$held" -lt 10 ] || [ $((held * chunk)) != "$size" ] || [ "$box" != "$want_box" ] || ls "$dir" | grep -qx VIEJO.BIN ||
    [ "$draws" != 1 ]; then
    echo "FAIL: full disk on $home/$where: the file holds $size bytes, the box says '$box' ($out)"
    status=1
  else
    echo "full disk: typed 'viejo.bin' over VIEJO.BIN on $home/$where: $held whole chunks, box '$box'"
  fi
fi
exit $status
