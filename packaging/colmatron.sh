#!/bin/sh
# The installed colmatron command. The program itself, in lib/colmatron/
# beside this bin/, fills its own folder when given none; installed, that
# would be a system folder, so without a folder this fills the one the user
# is in.
program="$(dirname "$(readlink -f "$0")")/../lib/colmatron/colmatron"
if [ "$#" -eq 0 ]; then
  exec "$program" "$PWD"
fi
exec "$program" "$@"
