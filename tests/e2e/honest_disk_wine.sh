#!/usr/bin/env bash
# The program on a disk that fails or lies (Colmatron.exe under Wine in Xvfb):
# the scenarios of tests/e2e/honest_disk.bash, on the fault disk
# (tests/e2e/fault_disk.bash). Needs root for the disk; skips and says why
# where it cannot run.
. "$(dirname "$0")/on_home.bash" wine
. tests/e2e/fault_disk.bash
. tests/e2e/honest_disk.bash
hd_run_all
exit 0
