# Sourced by the host scripts that run colmatron-verify ($verify, started
# through ${runner[@]}, e.g. Wine) in a scratch folder of their own, after
# they have gone into it:
#
#   fail MESSAGE              says why a check failed and goes on; status
#                             is then 1 (the script exits with it)
#   run EXPECTED_STATUS ARGS...
#                             the checker under a watchdog ($watchdog
#                             seconds, 60 unless set): a wait fails the
#                             check instead of hanging it; its exit code in
#                             got, what it printed in out.txt and err.txt,
#                             without Windows' line ends

status=0
watchdog=${watchdog:-60}  # seconds; Wine's start takes a few

fail() {
  echo "FAIL: $*"
  status=1
}

run() {
  local expected=$1
  shift
  timeout "$watchdog" "${runner[@]}" "$verify" "$@" >stdout.txt 2>stderr.txt
  got=$?
  tr -d '\r' <stdout.txt >out.txt
  tr -d '\r' <stderr.txt >err.txt
  [ "$got" = 124 ] && fail "'$*' was still running after ${watchdog}s"
  [ "$got" = "$expected" ] || fail "'$*' ended with $got, not $expected: $(cat out.txt err.txt)"
}
