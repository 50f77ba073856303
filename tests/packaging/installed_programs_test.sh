#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as `make install` does, and
# checks what a user gets: exactly the programs, their manual pages, the
# README, docs/ and the example battle; each companion program answers --version and
# --help; the installed velderan plays the installed example battle.
#
#   installed_programs_test.sh BUILD_DIR CMAKE SOURCE_DIR VERSION MAN_PAGES PROGRAM...
#
# MAN_PAGES is ON when help2man made the companion programs' pages.
set -euo pipefail

build=$1 cmake=$2 source=$3 version=$4 man_pages=$5
shift 5
programs=("$@")

fail() {
  echo "FAIL: $*"
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=/usr/local
root=$scratch/root$prefix

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }

# Exactly these files, nothing else (no Results.bin of an earlier run, no test
# or benchmark programs).
expected=(share/doc/velderan/README.md share/man/man1/velderan.1.gz)
for program in "${programs[@]}"; do
  expected+=("bin/$program")
  if [ "$program" != velderan ] && [ "$man_pages" = ON ]; then
    expected+=("share/man/man1/$program.1.gz")
  fi
done
for file in "$source"/examples/duel/*; do
  name=$(basename "$file")
  [ "$name" = Results.bin ] && continue
  expected+=("share/doc/velderan/examples/duel/$name")
  cmp -s "$file" "$root/share/doc/velderan/examples/duel/$name" || fail "example file $name differs or is missing"
done
for file in "$source"/docs/*.md "$source"/docs/*.png; do
  name=$(basename "$file")
  expected+=("share/doc/velderan/docs/$name")
  cmp -s "$file" "$root/share/doc/velderan/docs/$name" || fail "document $name differs or is missing"
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "installed files differ from the expected list (< expected, > installed)"

for page in "$root"/share/man/man1/*.1.gz; do
  zcat "$page" | grep -q '^\.TH ' || fail "$page is not a manual page"
done
zcat "$root/share/man/man1/velderan.1.gz" | grep -qF "velderan $version" || fail "velderan.1 lacks the version"
[ "$man_pages" = ON ] || echo "note: help2man was missing, the companion programs' manual pages were not checked"

# Each companion program: --version is "NAME VERSION", --help a usage text;
# both exit 0. velderan takes no options and is checked by its battle below.
for program in "${programs[@]}"; do
  [ -x "$root/bin/$program" ] || fail "$program is not installed as a program"
  [ "$program" = velderan ] && continue
  output=$("$root/bin/$program" --version </dev/null) || fail "$program --version exits with $?"
  [ "$output" = "$program $version" ] || fail "$program --version prints '$output', not '$program $version'"
  output=$("$root/bin/$program" --help </dev/null) || fail "$program --help exits with $?"
  grep -qi "usage" <<<"$output" || fail "$program --help prints no usage: $output"
  if [ "$man_pages" = ON ]; then
    zcat "$root/share/man/man1/$program.1.gz" | grep -qF "$program $version" || fail "$program.1 lacks the version"
  fi
done

# The release build's hardening: position-independent (Type: DYN), full
# RELRO (a GNU_RELRO segment and BIND_NOW). VELDERAN_PIE=OFF in the
# environment (a build configured without PIE) skips it.
if [ "${VELDERAN_PIE:-ON}" = ON ]; then
  command -v readelf >/dev/null || fail "readelf (binutils) is needed to check the programs' hardening"
  for program in "${programs[@]}"; do
    readelf -h "$root/bin/$program" | grep -Eq '^ *Type: +DYN' || fail "$program is not a position-independent executable"
    readelf -lW "$root/bin/$program" | grep -q GNU_RELRO || fail "$program has no read-only relocation segment"
    readelf -dW "$root/bin/$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$program resolves symbols lazily (no BIND_NOW)"
  done
fi

# The installed velderan on a copy of the installed example battle.
cp -r "$root/share/doc/velderan/examples/duel" "$scratch/duel"
status=0
(cd "$scratch/duel" && "$root/bin/velderan" </dev/null >"$scratch/battle.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/battle.log"; fail "velderan on the example battle exits with $status"; }
[ "$(tail -n 1 "$scratch/battle.log")" = "program finished" ] || fail "the battle does not end with 'program finished'"
warriors=$(od -An -t d4 -j 35 -N 4 "$scratch/duel/Settings.bin" | tr -d ' ')
size=$(stat -c %s "$scratch/duel/Results.bin")
[ "$size" -eq $((8 + 76 * warriors)) ] || fail "Results.bin holds $size bytes, not 8 + 76 * $warriors"
echo "installed ${#expected[@]} files; ${programs[*]} run from $prefix"
