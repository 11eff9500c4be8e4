#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: build it from a configured build directory, read its control fields
# and its file list, let Debian's checkers judge it (lintian, appstreamcli, desktop-file-
# validate, man), unpack it and start the unpacked program; and make sure that without
# dpkg-shlibdeps no package comes out at all.
#   package_test.sh BUILD_DIR APP_ID
# The package and CPack's staging go to a scratch directory, so the build directory only
# gets what any install step leaves there (install_manifest.txt).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR APP_ID" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
id=$2

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian desktop-file-validate \
  appstreamcli man gzip readelf od; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAILED: $tool is missing (tools/install-deps.sh test installs it)"
    exit 1
  fi
done
if [ ! -x /usr/libexec/appstreamcli-compose ]; then
  echo "FAILED: appstreamcli compose is missing (appstream-compose; tools/install-deps.sh test installs it)"
  exit 1
fi
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -d "$source_dir" ] || { echo "FAILED: no source directory in $build/CMakeCache.txt"; exit 1; }
# The home page the build names, if any: without one nothing may name an address.
homepage=$(sed -n 's/^TALVOR_HOMEPAGE:[A-Z]*=//p' "$build/CMakeCache.txt")

work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then  # still running after a failed check: make sure it goes
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../lib/checks.sh
. "$(dirname "$0")/../lib/checks.sh"
show() { sed 's/^/    /' "$@"; }  # indented copy of a tool's output
# quiet_pass STATUS OUTPUT_FILE: the tool succeeded and had nothing to remark.
quiet_pass() { [ "$1" -eq 0 ] && ! grep -qE '^[EWIP]: ' "$2"; }
# run_tool NAME COMMAND...: runs COMMAND with its output in $work/NAME.out, shows the
# output and leaves the exit status in $status.
run_tool() {
  local name=$1
  shift
  set +e
  "$@" >"$work/$name.out" 2>&1
  status=$?
  set -e
  echo "$name (status $status):"
  show "$work/$name.out"
}

# What the package installs: path below /, mode, and what the file must be.
#   elf      a program      png:N   an N x N PNG      gzip   compressed at -9, no name
#   text     a text file
expected=(
  "usr/bin/talvor-launch                                   -rwxr-xr-x  elf"
  "usr/share/applications/$id.desktop                      -rw-r--r--  text"
  "usr/share/metainfo/$id.metainfo.xml                     -rw-r--r--  text"
  "usr/share/icons/hicolor/16x16/apps/$id.png              -rw-r--r--  png:16"
  "usr/share/icons/hicolor/32x32/apps/$id.png              -rw-r--r--  png:32"
  "usr/share/icons/hicolor/48x48/apps/$id.png              -rw-r--r--  png:48"
  "usr/share/icons/hicolor/64x64/apps/$id.png              -rw-r--r--  png:64"
  "usr/share/icons/hicolor/128x128/apps/$id.png            -rw-r--r--  png:128"
  "usr/share/icons/hicolor/256x256/apps/$id.png            -rw-r--r--  png:256"
  "usr/share/man/man1/talvor-launch.1.gz                   -rw-r--r--  gzip"
  "usr/share/doc/talvor-launch/copyright                   -rw-r--r--  text"
  "usr/share/doc/talvor-launch/changelog.gz                -rw-r--r--  gzip"
  "usr/share/doc/talvor-launch/README.md.gz                -rw-r--r--  gzip"
)
expected_package=talvor-launch
expected_version=1.00
expected_arch=$(dpkg --print-architecture)

# lintian's remarks that may stay, tag and why. Errors and warnings never may; an info
# or pedantic remark that is not named here fails the test, so that a new one is looked
# at. None stays at the moment.
declare -A lintian_accepted=()

# --- Build ---------------------------------------------------------------------------
# CPack first brings the build up to date (its preinstall step), then stages and packs.
echo "building the package from $build"
if ! (cd "$build" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out") \
  >"$work/cpack.log" 2>&1; then
  show "$work/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  show "$work/cpack.log"
  echo "FAILED: cpack made ${#debs[@]} packages: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
check "one package, named $(basename "$deb")" \
  [ "$(basename "$deb")" = "${expected_package}_${expected_version}_${expected_arch}.deb" ]

# --- Control fields --------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
echo "control fields:"
dpkg-deb -f "$deb" | show
check "Package is $expected_package (is '$(field Package)')" [ "$(field Package)" = "$expected_package" ]
check "Version is $expected_version (is '$(field Version)')" [ "$(field Version)" = "$expected_version" ]
check "Architecture is $expected_arch (is '$(field Architecture)')" \
  [ "$(field Architecture)" = "$expected_arch" ]
for f in Maintainer Section Description; do
  check "$f is set" [ -n "$(field "$f")" ]
done
check "Homepage is the build's home page, '${homepage:-none}' (is '$(field Homepage)')" \
  [ "$(field Homepage)" = "$homepage" ]
# The long description is there too, not just the summary line.
check "Description has a long part ($(field Description | tail -n +2 | wc -l) lines)" \
  [ "$(field Description | tail -n +2 | wc -l)" -ge 1 ]
# Names of the packages in a relation field, one a line, without versions or bars.
names_in() { field "$1" | tr ',|' '\n' | sed 's/^ *//; s/[ (].*//' | sed '/^$/d'; }
# The libraries come from dpkg-shlibdeps; the fonts the layout draws with and the
# Wayland platform plugin are named by the build.
relations=(
  "Depends libqt6widgets6"
  "Depends libqt6gui6"
  "Depends fonts-liberation"
  "Recommends qt6-wayland"
)
for row in "${relations[@]}"; do
  read -r rel name <<<"$row"
  check "$rel has $name ($(field "$rel"))" grep -qx "$name" <<<"$(names_in "$rel")"
done

# --- File list -------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
echo "contents:"
show "$work/contents"
# Paths without "./", directories with their trailing slash.
awk '{print $6}' "$work/contents" | sed 's|^\./||; /^$/d' | sort >"$work/listed"
{
  for row in "${expected[@]}"; do
    read -r f _ <<<"$row"
    echo "$f"
    d=$(dirname "$f")
    while [ "$d" != "." ]; do echo "$d/"; d=$(dirname "$d"); done
  done
} | sort -u >"$work/wanted"
if diff "$work/wanted" "$work/listed" >"$work/contents.diff"; then
  check "exactly the expected files and their directories" true
else
  show "$work/contents.diff"
  check "exactly the expected files and their directories (diff: < missing, > extra)" false
fi
check "everything is owned by root/root" \
  bash -c "awk '\$2 != \"root/root\"' '$work/contents' | grep -q . && exit 1 || exit 0"
check "directories are drwxr-xr-x" \
  bash -c "awk '\$1 ~ /^d/ && \$1 != \"drwxr-xr-x\"' '$work/contents' | grep -q . && exit 1 || exit 0"

# --- lintian -------------------------------------------------------------------------
run_tool lintian lintian -EvIL +pedantic "$deb"
check "lintian: status 0" [ "$status" -eq 0 ]
# Remarks are "X: package[ type]: tag [details]".
remarks=$(grep -E '^[EWIPX]: ' "$work/lintian.out" || true)
# shellcheck disable=SC2016 # $1 is the little script's own argument
check "lintian: no error or warning" bash -c '! grep -qE "^[EW]: " "$1"' - "$work/lintian.out"
while read -r level _ tag _; do
  [ -n "${level:-}" ] || continue
  case $level in
    I: | P: | X:)
      if [ -n "${lintian_accepted[$tag]:-}" ]; then
        echo "lintian: $level $tag stays: ${lintian_accepted[$tag]}"
      else
        check "lintian: $level $tag is one of the named remarks" false
      fi
      ;;
  esac
done < <(sed -E 's/^([EWIPX]:) [^:]+: /\1 - /' <<<"$remarks")

# --- Unpacked ------------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
bin="$root/usr/bin/talvor-launch"

# Icons: PNG signature, then width and height from the IHDR chunk.
png_size() {  # prints WIDTHxHEIGHT or nothing
  local sig
  sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$sig" = "89504e470d0a1a0a" ] || return 0
  [ "$(od -An -c -j12 -N4 "$1" | tr -d ' \n')" = "IHDR" ] || return 0
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print (($1 * 256 + $2) * 256 + $3) * 256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print (($1 * 256 + $2) * 256 + $3) * 256 + $4}')
  echo "${w}x${h}"
}
# gzip at its highest level (flags byte 8 is 2) and without a stored name (bit 3 of byte
# 3) or time (bytes 4-7), so that the same sources give the same bytes.
gzip_for_debian() {
  gzip -t "$1" 2>/dev/null || return 1
  local header
  header=$(od -An -tu1 -N9 "$1" | xargs)
  read -r -a b <<<"$header"
  [ "${b[0]}" = 31 ] && [ "${b[1]}" = 139 ] && [ $((b[3] & 8)) -eq 0 ] &&
    [ "${b[4]}${b[5]}${b[6]}${b[7]}" = 0000 ] && [ "${b[8]}" = 2 ]
}
mode_of() { awk -v p="./$1" '$6 == p {print $1}' "$work/contents"; }
for row in "${expected[@]}"; do
  read -r f mode kind <<<"$row"
  check "$f is $mode ($(mode_of "$f"))" [ "$(mode_of "$f")" = "$mode" ]
  case $kind in
    elf) check "$f is an ELF program" bash -c "readelf -h '$root/$f' | grep -q 'Type: *DYN'" ;;
    png:*)
      got=$(png_size "$root/$f")
      check "$f is a ${kind#png:}x${kind#png:} PNG (is '${got:-not a PNG}')" [ "$got" = "${kind#png:}x${kind#png:}" ]
      ;;
    gzip) check "$f is gzip -9n" gzip_for_debian "$root/$f" ;;
    text) check "$f is UTF-8 text" bash -c "[ -s '$root/$f' ] && iconv -f UTF-8 -t UTF-8 '$root/$f' >/dev/null" ;;
  esac
done

# The entry starts the packaged program and names the packaged icons; the metadata names
# the entry, both by the application id.
entry_key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
exec_name=$(entry_key Exec | awk '{print $1}')
check "the entry's Exec ($exec_name) is the packaged program" \
  [ -n "$exec_name" -a -x "$root/usr/bin/$exec_name" ]
check "the entry's Icon ($(entry_key Icon)) is the application id" [ "$(entry_key Icon)" = "$id" ]
check "the entry's StartupWMClass ($(entry_key StartupWMClass)) is the program's X11 class" \
  [ "$(entry_key StartupWMClass)" = talvor-launch ]
check "the entry names its old name, talvor-launch.desktop" \
  [ "$(entry_key X-Flatpak-RenamedFrom)" = "talvor-launch.desktop;" ]
xml_text() { sed -n "s|.*<$1>\\(.*\\)</$1>.*|\\1|p" "$metainfo" | head -n 1; }
# Every address the metadata names is below the build's home page; without one, none.
addresses=$(grep -oE '[a-z]+://[^<" ]+' "$metainfo" | grep -v "^${homepage:-none}" | xargs || true)
check "the metadata names no address but below the home page '${homepage:-none}' (${addresses:-none})" \
  [ -z "$addresses" ]
check "the metadata's id ($(xml_text id)) is the application id" [ "$(xml_text id)" = "$id" ]
# shellcheck disable=SC2016 # $1 is the little script's own argument
check "the metadata replaces the old id, talvor-launch" \
  bash -c 'tr -d "\n " <"$1" | grep -q "<replaces><id>talvor-launch</id></replaces>"' - "$metainfo"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
check "the metadata launches the entry ($launchable)" [ "$launchable" = "$id.desktop" ]
release=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
check "the metadata's release $release is the package version" [ "$release" = "$(field Version)" ]

# The changelog's latest entry is this package at this version.
zcat "$root/usr/share/doc/talvor-launch/changelog.gz" >"$work/changelog" 2>/dev/null || true
cl() { dpkg-parsechangelog -l "$work/changelog" -S "$1" 2>/dev/null; }
check "changelog: Source is $expected_package ($(cl Source))" [ "$(cl Source)" = "$expected_package" ]
check "changelog: Version is the package's ($(cl Version))" [ "$(cl Version)" = "$(field Version)" ]
# The copyright file carries the repository's licence, word for word: the text after
# LICENSE's copyright line against the copyright file's standalone License paragraph
# (one space of indent, "." for an empty line).
copyright="$root/usr/share/doc/talvor-launch/copyright"
check "copyright is in the machine-readable format" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
sed '1,/^Copyright/d' "$source_dir/LICENSE" | sed '/./,$!d' >"$work/license.want"
{ awk '/^License: /{inside = ($0 == "License: Expat" && seen++); next} inside && /^ /' "$copyright" || true; } |
  sed 's/^ //; s/^\.$//' >"$work/license.got"
check "copyright's Expat text is the text of LICENSE" diff -q "$work/license.want" "$work/license.got"

# --- Desktop entry, AppStream --------------------------------------------------------
run_tool desktop-file-validate desktop-file-validate "$desktop"
check "desktop-file-validate passes without remarks" \
  bash -c "[ $status -eq 0 ] && [ ! -s '$work/desktop-file-validate.out' ]"

# As a user types it: a check that fetches every address it names, and fails on one that
# does not answer. Without a home page it names none, and needs no network.
run_tool appstream-validate-plain appstreamcli validate "$metainfo"
check "appstreamcli validate as typed passes (status $status)" [ "$status" -eq 0 ]
run_tool appstream-validate appstreamcli validate --no-net --pedantic "$metainfo"
check "appstreamcli validate --pedantic passes without remarks" quiet_pass "$status" "$work/appstream-validate.out"
# The tree check also finds the desktop entry the metadata launches.
run_tool appstream-tree appstreamcli validate-tree --no-net --pedantic "$root"
check "appstreamcli validate-tree --pedantic passes without remarks" quiet_pass "$status" "$work/appstream-tree.out"

# What a distribution's catalog makes of the unpacked tree: the component with icons
# of the sizes software centres show.
catalog="$work/catalog"
run_tool appstream-compose appstreamcli compose --no-net --no-color --print-report=full \
  --origin=talvor-launch --result-root="$catalog" --hints-dir="$work/hints" "$root"
check "appstreamcli compose: status 0" [ "$status" -eq 0 ]
check "appstreamcli compose: no error or warning" bash -c "! grep -qE '^ *[EW]: ' '$work/appstream-compose.out'"
xml_gz="$catalog/usr/share/swcatalog/xml/talvor-launch.xml.gz"
if [ -f "$xml_gz" ]; then
  zcat "$xml_gz" >"$work/catalog.xml" || true
  check "the catalog lists $id" grep -q "<id>$id</id>" "$work/catalog.xml"
  for size in 64 128; do
    check "the catalog has the ${size}x${size} icon" \
      grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" "$work/catalog.xml"
    cached="$catalog/usr/share/swcatalog/icons/talvor-launch/${size}x${size}/$id.png"
    check "the cached ${size}x${size} icon is a ${size}x${size} PNG" [ "$(png_size "$cached")" = "${size}x${size}" ]
  done
else
  check "appstreamcli compose wrote the catalog" false
fi

# --- Manual page ---------------------------------------------------------------------
page="$root/usr/share/man/man1/talvor-launch.1.gz"
set +e
LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING='' man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err"
status=$?
set -e
echo "man -l (status $status):"
show "$work/man.txt"
show "$work/man.err"
check "man -l: status 0, no warnings" bash -c "[ $status -eq 0 ] && [ ! -s '$work/man.err' ]"
check "man: NAME is 'talvor-launch - ...'" grep -qE '^ +talvor-launch - ' "$work/man.txt"
# What a user looks the page up for: the two options and that there are no others, and
# the keys.
for says in "--help" "--version" "no options" "Space" "Enter" "Alt+X" "Alt+F4" "close button" "EXIT STATUS"; do
  check "man: the page speaks of '$says'" grep -qF -- "$says" "$work/man.txt"
done
# What SEE ALSO points to is in the package.
see_also=$(sed -n '/^SEE ALSO/,/^[A-Z]/p' "$work/man.txt" | grep -oE '/usr/[^ ,]+' || true)
check "man: SEE ALSO names a file (${see_also:-none})" [ -n "$see_also" ]
for f in $see_also; do
  check "man: SEE ALSO's $f is in the package" grep -qx "${f#/}" "$work/listed"
done
# The README it names is the repository's.
check "the packaged README is the repository's README.md" \
  bash -c "zcat '$root/usr/share/doc/talvor-launch/README.md.gz' | cmp -s - '$source_dir/README.md'"

# --- The program ---------------------------------------------------------------------
readelf -S -W "$bin" >"$work/sections"
check "the program is stripped" bash -c "! grep -qE ' \\.(symtab|debug_info) ' '$work/sections'"
readelf -d -W "$bin" >"$work/dynamic"
check "the program has no RPATH/RUNPATH" bash -c "! grep -qE '\\((RPATH|RUNPATH)\\)' '$work/dynamic'"

mkdir -m 700 "$work/runtime"
# On a display of its own it shows the splash and waits for a click: it must not end
# within 1 s. SIGTERM then ends it: the program's own end, then the signal's default, with
# status 128 + 15 in the shell. The server goes with its last client (-terminate), and
# after the block in any case.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -terminate 3>"$work/xvfb.display" 2>"$work/xvfb.log" &
xvfb=$!
within 20 test -s "$work/xvfb.display" || true
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY=":$(cat "$work/xvfb.display")" \
  XDG_RUNTIME_DIR="$work/runtime" "$bin" >"$work/onscreen.out" 2>&1 &
app=$!
ended_by_itself() { ! kill -0 "$app" 2>/dev/null; }
if ! within 1 ended_by_itself; then
  check "on a display: still running after 1 s, waiting for the click" true
  kill -TERM "$app"
  if within 5 ended_by_itself; then
    set +e
    wait "$app"
    status=$?
    set -e
    app=""
    check "on a display: SIGTERM ends it, status 143 (was $status)" [ "$status" -eq 143 ]
  else
    check "on a display: SIGTERM ends it within 5 s" false
  fi
else
  set +e
  wait "$app"
  status=$?
  set -e
  app=""
  show "$work/onscreen.out"
  check "on a display: still running after 1 s (ended with status $status)" false
fi
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true

# GNU's two options need no display; the version is the package's, the manual's and the
# metadata's.
version_line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$bin" --version 2>&1 || true)
check "talvor-launch --version says 'talvor-launch $(field Version)' ($version_line)" \
  [ "$version_line" = "talvor-launch $(field Version)" ]
check "the manual's header gives that version ($(head -n 1 "$work/man.txt" | xargs))" \
  bash -c "zcat '$page' | head -n 1 | grep -qF '\"$version_line\"'"
check "the metadata's release is that version ($release)" [ "talvor-launch $release" = "$version_line" ]

# Without any display it says so in one line and ends with status 1.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
  timeout 20 "$bin" >"$work/nodisplay.out" 2>&1
status=$?
set -e
check "no display: status 1 (was $status)" [ "$status" -eq 1 ]
one_line() { [ "$(wc -l <"$1")" -eq 1 ] && grep -q '[^[:space:]]' "$1"; }  # one_line FILE
check "no display: one line ($(head -c 120 "$work/nodisplay.out"))" one_line "$work/nodisplay.out"

# --- Without dpkg-shlibdeps ----------------------------------------------------------
# CPack alone would write Depends without the libraries. With every tool on PATH but
# dpkg-shlibdeps, the build must stop, say why, and leave no package.
nopath="$work/path-without-shlibdeps"
mkdir "$nopath"
IFS=: read -r -a path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  for tool in "$dir"/*; do
    name=${tool##*/}
    [ "$name" = dpkg-shlibdeps ] || [ -e "$nopath/$name" ] || [ ! -x "$tool" ] || ln -s "$tool" "$nopath/$name"
  done
done
set +e
(cd "$build" && PATH="$nopath" cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out-noshlibdeps") \
  >"$work/noshlibdeps.log" 2>&1
status=$?
set -e
echo "cpack without dpkg-shlibdeps (status $status):"
show "$work/noshlibdeps.log"
check "without dpkg-shlibdeps: cpack fails" [ "$status" -ne 0 ]
check "without dpkg-shlibdeps: it says dpkg-shlibdeps is missing" grep -q "dpkg-shlibdeps is missing" "$work/noshlibdeps.log"
check "without dpkg-shlibdeps: no package" bash -c "! ls '$work/out-noshlibdeps'/*.deb >/dev/null 2>&1"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all package checks passed"
