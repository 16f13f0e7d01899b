#!/usr/bin/env bash
# colmatron-verify as a person runs it, on a file from a real fill: the fill
# probe runs the program's fill, seeded from the clock as Play seeds it, for
# a few chunks; the checker must find that run, started about now, and
# judge every chunk intact. Then its answers for a damaged copy, a file
# that is not there and a wrong command line, by exit status and output.
#
#   verify_cli.sh VERIFY PROBE [RUNNER...]     RUNNER starts both, e.g. Wine
# Exits 0 (passed) or 1 (failed).
set -u
verify=$1 probe=$2
shift 2
chunk=1048576
chunks=16

dir=$(mktemp -d "${TMPDIR:-/tmp}/colmatron-verify.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
. "$(dirname "$0")/checker_run.bash"
cp "$probe" "$dir/" || exit 1
cd "$dir" || exit 1
runner=("$@")

minutes_now() { echo $((10#$(date +%H) * 60 + 10#$(date +%M))); }
before=$(minutes_now)
out=$(timeout 120 "${runner[@]}" "./$(basename "$probe")" 1 relleno.bin $chunks clock | tr -d '\r' | head -n 1)
after=$(minutes_now)
[ "$out" = "written $chunks ondisk $chunks notwritten 0 diskfull 0 attempted $chunks" ] || fail "the fill said '$out'"
[ "$(stat -c %s relleno.bin 2>/dev/null)" = $((chunks * chunk)) ] || fail "the fill left no file of $chunks chunks"

run 0 --json relleno.bin
expected="{\"file\":\"relleno.bin\",\"file_bytes_hex\":null,\"bytes\":$((chunks * chunk)),\"allocated_bytes\":N,\"compressed_bytes\":N,\"chunks\":$chunks,\"seed_found\":true,\"started\":\"HH:MM:SS.mmm\",\"intact\":$chunks,\"missing\":0,\"damaged\":0,\"repeats\":0,\"unreadable\":0,\"unreadable_untried\":0,\"short_tail_bytes\":0,\"first_bad_chunk\":null,\"bad_ranges\":[],\"unreadable_ranges\":[],\"ok\":true}"
line=$(cat out.txt)
# What the disk keeps depends on the file system (and compressed_bytes is
# null on Windows): a number or null.
[ "$(sed -E -e 's/"started":"[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}"/"started":"HH:MM:SS.mmm"/' \
  -e 's/"(allocated|compressed)_bytes":([0-9]+|null)/"\1_bytes":N/g' out.txt)" = "$expected" ] ||
  fail "the real fill's report is '$line'"
if [[ $line =~ \"started\":\"([0-9]{2}):([0-9]{2}) ]]; then
  started=$((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
  # The run began between the two looks at the clock (the day may turn).
  [ $(((started - before + 1440) % 1440)) -le $(((after - before + 1440) % 1440)) ] ||
    fail "the run is said to have started at ${BASH_REMATCH[0]}, not between minutes $before and $after of the day"
fi

run 0 relleno.bin
grep -q "^  Correcto: " out.txt || fail "the text for an intact file: $(cat out.txt)"

# A name beyond ASCII reaches the checker and its report whole (on Windows
# through the UTF-16 command line; no quote in it, which Windows names
# cannot hold).
name='relleño Ω €.bin'  # Ω: no ANSI code page of the West has it
cp relleno.bin "$name"
run 0 --json "$name"
grep -q '^{"file":"relleño Ω €.bin","file_bytes_hex":null,"bytes":' out.txt || fail "the report names the file as '$(cat out.txt)'"

# A copy with chunks 1 and 2 gone to zeros and a byte among chunk 14's zeros.
cp relleno.bin copia.bin
dd if=/dev/zero of=copia.bin bs=$chunk seek=1 count=2 conv=notrunc status=none
printf 'x' | dd of=copia.bin bs=1 seek=$((14 * chunk + 12345)) conv=notrunc status=none
run 1 --json copia.bin
grep -q '"intact":13,"missing":2,"damaged":1,"repeats":0,"unreadable":0,"unreadable_untried":0,"short_tail_bytes":0,"first_bad_chunk":1,"bad_ranges":\[\[1,2\],\[14,14\]\],"unreadable_ranges":\[\],"ok":false}$' out.txt ||
  fail "the damaged copy's report is '$(cat out.txt)'"

# One file that cannot be read among others: said, and the others still checked in order.
run 2 --json relleno.bin no-existe.bin copia.bin
[ "$(wc -l <out.txt)" = 3 ] || fail "three files gave $(wc -l <out.txt) lines: $(cat out.txt)"
sed -n 2p out.txt | grep -q '^{"file":"no-existe.bin","file_bytes_hex":null,"error":"no existe",.*"ok":false}$' ||
  fail "the missing file's line is '$(sed -n 2p out.txt)'"
sed -n 3p out.txt | grep -q '^{"file":"copia.bin",' || fail "the file after the missing one was not checked"
grep -q 'no-existe.bin: no existe' err.txt || fail "no message for the missing file: $(cat err.txt)"

run 2
grep -q '^Uso: ' err.txt || fail "no usage message without files: $(cat err.txt)"
run 2 --jason relleno.bin
grep -q 'opci' err.txt || fail "no message for an unknown option: $(cat err.txt)"
[ -s out.txt ] && fail "an unknown option still checked files: $(cat out.txt)"

[ $status = 0 ] && echo "passed"
exit $status
