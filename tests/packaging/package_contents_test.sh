#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, as `make package` does,
# and checks it: its control fields (name, version, maintainer, dependencies
# from dpkg-shlibdeps), that it holds every program, manual page and the
# documentation, and that the packaged programs run.
#
#   package_contents_test.sh BUILD_DIR CPACK VERSION MAN_PAGES PROGRAM...
#
# Skipped (status 77) where the package cannot be built: without help2man
# (MAN_PAGES OFF) or without dpkg-deb, dpkg-shlibdeps or file.
set -euo pipefail

build=$1 cpack=$2 version=$3 man_pages=$4
shift 4
programs=("$@")

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (make test installs it)"; exit 77; }
done
[ "$man_pages" = ON ] || { echo "skipped: help2man is missing, the package needs it (make test installs it)"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
packages=("$scratch"/velderan_"$version"_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "no single velderan_${version}_*.deb: ${packages[*]}"
deb=${packages[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velderan ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', not '$version'"
grep -qE '^.+ <.+@.+>$' <<<"$(field Maintainer)" || fail "maintainer line '$(field Maintainer)' is not 'Name <address>'"
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "console batch simulator for Core War" ] || fail "summary line '$(head -n 1 <<<"$description")'"
grep -q '^ Velderan runs battles' <<<"$description" || fail "long description missing or malformed: $description"
depends=$(field Depends | tr ',' '\n' | awk '{print $1}')
libraries=(libc6 libstdc++6)
# velderan-hill links SQLite: dpkg-shlibdeps must have found it.
[[ " ${programs[*]} " == *" velderan-hill "* ]] && libraries+=(libsqlite3-0)
for library in "${libraries[@]}"; do
  grep -qxF "$library" <<<"$depends" || fail "Depends '$(field Depends)' lacks $library"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
has() { grep -qxF "./usr/$1" <<<"$contents" || fail "the package lacks /usr/$1"; }
for program in "${programs[@]}"; do
  has "bin/$program"
  has "share/man/man1/$program.1.gz"
done
has share/doc/velderan/README.md
has share/doc/velderan/docs/battles.md
has share/doc/velderan/examples/duel/Settings.bin
if grep -qE '/(Results\.bin|velderan_tests|velderan_bench|velderan-bench)$' <<<"$contents"; then
  fail "the package holds files of the build or of a run"
fi

# The packaged (stripped) programs run.
dpkg-deb -x "$deb" "$scratch/root"
for program in "${programs[@]}"; do
  [ "$program" = velderan ] && continue
  output=$("$scratch/root/usr/bin/$program" --version </dev/null) || fail "packaged $program --version exits with $?"
  [ "$output" = "$program $version" ] || fail "packaged $program --version prints '$output'"
done
cp -r "$scratch/root/usr/share/doc/velderan/examples/duel" "$scratch/duel"
(cd "$scratch/duel" && "$scratch/root/usr/bin/velderan" </dev/null >"$scratch/battle.log" 2>&1) ||
  { cat "$scratch/battle.log"; fail "the packaged velderan fails on the packaged example battle"; }
echo "$(basename "$deb"): Depends: $(field Depends)"
