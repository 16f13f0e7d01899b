#!/usr/bin/env bash
# colmatron-verify on what is not a plain filler file, and its conventions:
#
#   1. --version, -V, --help;
#   2. a pipe with and without a writer, a folder, /dev/zero, and a pipe
#      after a good file: refused at once with the reason and status 2,
#      each run under a watchdog (timeout) so that a wait fails the check
#      instead of hanging it;
#   3. a filler file whose zeros are holes (fallocate --punch-hole): it
#      reads back intact, and the report says how little the disk keeps;
#   4. POSIX only: two names, one not UTF-8, that would read the same
#      without "file_bytes_hex";
#   5. POSIX only, as root: a file on btrfs with compress=zstd (a loop
#      device): the report says the file system keeps it compressed.
#      (Under Wine GetCompressedFileSizeW counts btrfs's blocks, which hide
#      compression as st_blocks does; on Windows, NTFS compression shows in
#      allocated_bytes.)
#
#   verify_files.sh VERIFY PROBE [RUNNER...]     RUNNER starts both, e.g. Wine
# Exits 0 (passed) or 1 (failed).
set -u
source_root=$(cd "$(dirname "$0")/../.." && pwd)
verify=$(readlink -f "$1") probe=$(readlink -f "$2")
shift 2
runner=("$@")
chunk=1048576
windows=
[[ $verify == *.exe ]] && windows=1

dir=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-verify-files.XXXXXX") || exit 1
writer=
cleanup() {
  [ -n "$writer" ] && kill "$writer" 2>/dev/null
  mountpoint -q "$dir/btrfs" 2>/dev/null && umount "$dir/btrfs"
  rm -rf "$dir"
}
trap cleanup EXIT
. "$(dirname "$0")/checker_run.bash"
cp "$probe" "$dir/" || exit 1
cd "$dir" || exit 1
filler() { # filler NAME CHUNKS: a real fill by the probe
  local out
  out=$(timeout 120 "${runner[@]}" "./$(basename "$probe")" 1 "$1" "$2" clock | tr -d '\r' | head -n 1)
  [ "$out" = "written $2 ondisk $2 notwritten 0 diskfull 0 attempted $2" ] || fail "the fill of $1 said '$out'"
}

echo "1. version and help"
version=$(sed -nE 's/^project\(Colmatron VERSION ([0-9.]+).*/\1/p' "$source_root/CMakeLists.txt")
for option in --version -V; do
  run 0 "$option"
  [[ $(cat out.txt) =~ ^(colmatron-verify|ColmatronVerify)\ $version$ ]] || fail "$option says '$(cat out.txt)', not the name and $version"
done
run 0 --help
for word in Uso intacto vac ilegible --json --version '1 si' '2 si'; do
  grep -q -- "$word" out.txt || fail "--help does not say '$word': $(cat out.txt)"
done

echo "2. what is not a file"
mkfifo pipe || fail "mkfifo failed"
filler ok.bin 8
if [ -n "$windows" ]; then
  pipe_says='no es un fichero' device_says='no es un fichero'
else
  pipe_says='es una tubería, no un fichero' device_says='es un dispositivo, no un fichero'
fi
run 2 pipe
grep -q "pipe: $pipe_says" err.txt || fail "a pipe without a writer: '$(cat err.txt)'"
sleep 300 >pipe &
writer=$!
run 2 --json pipe
grep -q "^{\"file\":\"pipe\",\"file_bytes_hex\":null,\"error\":\"$pipe_says\"," out.txt ||
  fail "a pipe with a writer: '$(cat out.txt err.txt)'"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
writer=
run 2 .
grep -q ": es una carpeta" err.txt || fail "a folder: '$(cat err.txt)'"
run 2 /dev/zero
grep -q "/dev/zero: $device_says" err.txt || fail "/dev/zero: '$(cat err.txt)'"
run 2 --json ok.bin pipe
[ "$(wc -l <out.txt)" = 2 ] && grep -q '^{"file":"ok.bin",.*"ok":true}$' out.txt ||
  fail "a good file then a pipe: '$(cat out.txt err.txt)'"

echo "3. a filler file with holes"
if cp ok.bin holes.bin && command -v fallocate >/dev/null; then
  punched=1
  for ((k = 0; k < 8; k++)); do
    fallocate --punch-hole --offset $((k * chunk)) --length $((chunk - 4096)) holes.bin 2>/dev/null || punched=
  done
  if [ -z "$punched" ]; then
    echo "skipped: this file system cannot punch holes"
  else
    run 0 --json holes.bin
    [[ $(cat out.txt) =~ \"allocated_bytes\":([0-9]+), ]] || fail "no allocated_bytes: $(cat out.txt)"
    [ "${BASH_REMATCH[1]:-$chunk}" -lt $((chunk / 2)) ] ||
      fail "holes.bin keeps ${BASH_REMATCH[1]:-?} bytes on the disk, said as more: $(cat out.txt)"
    grep -q '"intact":8,.*"ok":true}$' out.txt || fail "holes.bin does not read back intact: $(cat out.txt)"
    run 0 holes.bin
    grep -qE "^  El sistema de ficheros solo guarda [0-9]+ KiB de sus 8 MiB \(huecos o compresi" out.txt ||
      fail "the text does not say how little the disk keeps: $(cat out.txt)"
    run 0 ok.bin
    grep -q "solo guarda" out.txt && fail "a file with no holes is said to have some: $(cat out.txt)"
  fi
fi

if [ -z "$windows" ]; then
  echo "4. names that are not UTF-8"
  cp ok.bin "$(printf 'caf\xe9.bin')"
  cp ok.bin 'café.bin'
  run 0 --json "$(printf 'caf\xe9.bin')" 'café.bin'
  grep -q '^{"file":"caf\\u00e9.bin","file_bytes_hex":"636166e92e62696e",' out.txt &&
    grep -q '^{"file":"café.bin","file_bytes_hex":null,' out.txt || fail "the two names: $(cat out.txt)"

  echo "5. a compressing file system"
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: making a btrfs on a loop device needs root"
  elif ! command -v mkfs.btrfs >/dev/null; then
    echo "skipped: mkfs.btrfs is missing (package btrfs-progs)"
  elif ! truncate -s 200M disk.img || ! mkfs.btrfs -q -f disk.img >/dev/null 2>&1 || ! mkdir btrfs ||
    ! mount -o loop,compress=zstd disk.img btrfs 2>/dev/null; then
    echo "skipped: no btrfs on a loop device here"
  else
    cp "$probe" btrfs/
    cd btrfs && filler relleno.bin 16 && cd ..
    sync
    run 0 --json btrfs/relleno.bin
    grep -q "\"compressed_bytes\":$((16 * chunk)),.*\"intact\":16,.*\"ok\":true}$" out.txt ||
      fail "on btrfs with compression: $(cat out.txt)"
    run 0 btrfs/relleno.bin
    grep -q "^  El sistema de ficheros guarda comprimidos 16 MiB de sus 16 MiB" out.txt ||
      fail "the text does not say the file is kept compressed: $(cat out.txt)"
    run 0 --json ok.bin
    grep -q '"compressed_bytes":0,' out.txt || fail "a file on an uncompressed disk: $(cat out.txt)"
  fi
fi

[ $status = 0 ] && echo "passed"
exit $status
