#!/usr/bin/env bash
# scripts/package and what it makes (build/package/):
#   - the .deb unpacked with dpkg -x into a scratch folder: both programs,
#     stripped, and their man pages are where they belong, and both
#     programs' --version, run from there, give the project's version; the
#     colmatron command with no folder fills the folder it is started in;
#   - lintian finds no error in it (scripts/package fails otherwise);
#   - the Windows zip holds exactly its five files, SHA256SUMS matches, and
#     both .exe files carry the version in their version resources.
set -uo pipefail
cd "$(dirname "$0")/../.."
. tests/e2e/lib.bash
export LC_ALL=C.UTF-8  # the programs' messages in UTF-8, as they are compared

version=$(sed -n 's/^project(Colmatron VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture 2>/dev/null) || skip "not a Debian system (no dpkg)"
out=build/package
scratch=$(mktemp -d /tmp/colmatron-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

echo "  scripts/package"
scripts/package >"$scratch/package.log" 2>&1 || { cat "$scratch/package.log"; fail "scripts/package failed"; }
deb=$out/colmatron_${version}_$arch.deb
zip=$out/colmatron-$version-windows.zip
[ -f "$deb" ] || fail "no $deb"
[ -f "$zip" ] || fail "no $zip"
if [ -f "$out/lintian.txt" ]; then
  say "lintian: $(grep -c '^E: ' "$out/lintian.txt") errors, $(grep -c '^W: ' "$out/lintian.txt") warnings"
else
  say "lintian is not installed: the .deb was not checked with it"
fi

echo "  the .deb"
dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ' | grep -qx "Package: colmatron Version: $version Architecture: $arch " ||
  fail "the control fields are $(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')"
root=$scratch/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for f in usr/bin/colmatron usr/bin/colmatron-verify usr/lib/colmatron/colmatron \
  usr/share/man/man1/colmatron.1.gz usr/share/man/man1/colmatron-verify.1.gz \
  usr/share/doc/colmatron/copyright usr/share/doc/colmatron/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package has no /$f"
done
for f in usr/lib/colmatron/colmatron usr/bin/colmatron-verify; do
  file "$root/$f" | grep -q ', stripped' || fail "/$f is not stripped: $(file -b "$root/$f")"
done
got=$("$root/usr/bin/colmatron" --version | head -1)
[ "$got" = "colmatron $version" ] || fail "colmatron --version says \"$got\", not \"colmatron $version\""
got=$("$root/usr/bin/colmatron-verify" --version | head -1)
[ "$got" = "colmatron-verify $version" ] || fail "colmatron-verify --version says \"$got\", not \"colmatron-verify $version\""
say "both programs, stripped, with man pages; --version from the unpacked package says $version"

# The command with no folder passes the current one. Started in a folder
# the program refuses (its name has a character no Windows name may hold),
# the program's answer names that folder.
here=$scratch/'a|b'
mkdir -p "$here"
msg=$(cd "$here" && "$root/usr/bin/colmatron" 2>&1 </dev/null)
case $msg in
  "colmatron: la ruta «$here» "*) say "colmatron with no folder fills the current folder" ;;
  *) fail "colmatron with no folder, in $here, said \"$msg\"" ;;
esac

echo "  the Windows zip"
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listed" = "Colmatron.exe ColmatronVerify.exe LEEME.txt LICENSE.txt SHA256SUMS " ] ||
  fail "the zip holds $listed"
unzip -q "$zip" -d "$scratch/zip" || fail "unzip failed"
(cd "$scratch/zip" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
[ "$(wc -l <"$scratch/zip/SHA256SUMS")" -eq 4 ] || fail "SHA256SUMS does not list the four other files"
file "$scratch/zip/Colmatron.exe" | grep -q 'PE32 executable (GUI) Intel 80386' ||
  fail "Colmatron.exe is $(file -b "$scratch/zip/Colmatron.exe")"
file "$scratch/zip/ColmatronVerify.exe" | grep -q 'PE32 executable (console) Intel 80386' ||
  fail "ColmatronVerify.exe is $(file -b "$scratch/zip/ColmatronVerify.exe")"
grep -q "Colmatron $version" "$scratch/zip/LEEME.txt" || fail "LEEME.txt does not name version $version"
# The version resources, which the file's properties show: their texts are
# UTF-16, each value after its key.
for exe in Colmatron ColmatronVerify; do
  resource=$(strings -el "$scratch/zip/$exe.exe" | tr '\n' '|')
  for pair in "ProductName|Colmatron|" "ProductVersion|$version|" "FileVersion|$version|" \
    "OriginalFilename|$exe.exe|" "CompanyName|Colmatron developers|"; do
    case $resource in *"|$pair"*) ;; *) fail "$exe.exe has no version resource \"${pair%|}\"" ;; esac
  done
done
say "five files, the checksums match, both programs are 32-bit Windows programs with version $version in their resources"
exit 0
