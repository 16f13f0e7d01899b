#!/usr/bin/env bash
# scripts/run says what it does: a line for each step, the build's
# progress, and when the build fails its whole output and a non-zero exit.
# The failure comes from a stand-in cmake on PATH whose build fails, so the
# tree is not touched. Needs the POSIX build that scripts/test makes (then
# nothing is compiled here).
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
. tests/e2e/lib.bash
[ -x build/posix/colmatron ] || skip "build/posix/colmatron is not built"
scratch=$(mktemp -d /tmp/colmatron-run.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^project(Colmatron VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)

echo "  scripts/run --version, on a built tree"
scripts/run --version >"$scratch/out" 2>"$scratch/err" || fail "scripts/run --version failed: $(cat "$scratch/err")"
for line in "Instalando lo que falte" "Configurando build/posix..." "Compilando colmatron y colmatron-verify..." \
  "Compilado: build/posix/colmatron, build/posix/colmatron-verify." "Arrancando Colmatron..." "colmatron $version"; do
  grep -qF -- "$line" "$scratch/out" || fail "scripts/run did not say \"$line\"; it said: $(cat "$scratch/out")"
done
say "each step said, then the program's own answer"

echo "  scripts/run with a build that fails"
mkdir -p "$scratch/bin"
real_cmake=$(command -v cmake)
cat >"$scratch/bin/cmake" <<EOS
#!/bin/sh
case " \$* " in
  *" --build "*) echo "[1/2] Building CXX object fill/chunk_writer.cpp.o"; echo "chunk_writer.cpp:1:1: error: a stand-in failure"; exit 1 ;;
esac
exec "$real_cmake" "\$@"
EOS
chmod +x "$scratch/bin/cmake"
PATH=$scratch/bin:$PATH scripts/run --version >"$scratch/out" 2>"$scratch/err"
code=$?
[ "$code" -ne 0 ] || fail "scripts/run ended with 0 although the build failed"
grep -qF "Ha fallado la compilación" "$scratch/err" || fail "scripts/run did not say the build failed: $(cat "$scratch/err")"
grep -qF "chunk_writer.cpp:1:1: error: a stand-in failure" "$scratch/err" || fail "scripts/run did not show the build's error"
grep -qF "colmatron $version" "$scratch/out" && fail "scripts/run started the program after a failed build"
say "exit code $code, the build's output in full, the program not started"
exit 0
