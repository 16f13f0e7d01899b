#!/usr/bin/env bash
# The program on a disk that fails or lies (Colmatron.exe under Wine in Xvfb):
# the scenarios of tests/e2e/honest_disk.bash, on the fault disk
# (tests/e2e/fault_disk.bash). Needs root for the disk; skips and says why
# where it cannot run.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
. tests/e2e/fault_disk.bash
. tests/e2e/home_wine.bash
. tests/e2e/honest_disk.bash
trap 'home_end; fault_disk_stop' EXIT
trap 'exit 1' INT TERM
hd_run_all
exit 0
