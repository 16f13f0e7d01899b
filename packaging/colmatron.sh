#!/bin/sh
# The installed colmatron command. The program itself, in lib/colmatron/
# beside this bin/, fills its own folder when given none; installed, that
# would be a system folder, so without a folder this fills the one the user
# is in.
program="$(dirname "$(readlink -f "$0")")/../lib/colmatron/colmatron"
if [ "$#" -eq 0 ]; then
  if [ -z "${PWD:-}" ] || [ ! -d "$PWD" ]; then
    echo "colmatron: la carpeta actual ya no existe; di qué carpeta llenar: colmatron CARPETA" >&2
    exit 2
  fi
  exec "$program" "$PWD"
fi
exec "$program" "$@"
