# Sourced first by a check that runs the program on one home:
#
#   . "$(dirname "$0")/on_home.bash" terminal|wine
#
# Strict pipes, the clone's root as the working folder and $root, lib.bash
# and the home's driver (home_terminal.bash or home_wine.bash) sourced, and
# the home taken down on the way out, however the script ends. A script
# with more to clean up sets its own EXIT trap, with home_end in it.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
root=$PWD
. tests/e2e/lib.bash
. "tests/e2e/home_$1.bash"
trap home_end EXIT
trap 'exit 1' INT TERM
