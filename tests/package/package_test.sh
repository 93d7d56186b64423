#!/usr/bin/env bash
# The Debian package end to end: scripts/package.sh builds it; its dependencies are computed and
# its files are where XScreenSaver and MATE's screen saver look; lintian, Debian's own checker,
# at its most thorough (-I --pedantic) reports nothing, and overrides nothing, that the README does
# not explain; the manual page names every switch and environment variable the program reads; it
# and the package's description give the README's lines for starting the saver on each desktop;
# the install rules give the same tree under any prefix.
# As root the package is then installed on this machine with apt, XScreenSaver runs the installed
# `lumiko -root` by name (the end-to-end test XScreenSaver.*), MATE's screen saver runs its entry
# and xsecurelock the link (MateScreensaver.*, XsecurelockSaver.*), and apt removes it, leaving
# nothing.
# Without root that part is skipped (status 77).
#   package_test.sh BUILD_DIR E2E_TEST_PROGRAM
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
e2e=$2
work=$(mktemp -d /tmp/lumiko-package-XXXXXX)
installed_here=false
cleanup() {
  if $installed_here; then apt-get remove -y -qq -o DPkg::Lock::Timeout=600 lumiko >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package's own build tree (Debian's flags) inside the tests' one, kept between runs.
DIST_DIR=$work/dist DEB_BUILD_DIR=$build/package-deb bash "$root/scripts/package.sh" deb >/dev/null
debs=("$work"/dist/lumiko_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no dist/lumiko_<version>_amd64.deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Dependencies as dpkg-shlibdeps computed them from what the program and the message box's
# module (pango and cairo) link.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libx11-6 libpangocairo-1.0-0 libjpeg62-turbo libglu1-mesa libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
done
[[ $depends == *libgl1* || $depends == *libglx0* ]] || fail "Depends lacks the GL library"

# Files: the program, the message box's module, XScreenSaver's settings description, the link
# in its program folder, and MATE's screen saver's entry.
listing=$(dpkg-deb -c "$deb" | awk '{$1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print}')
for entry in "./usr/bin/lumiko" "./usr/libexec/lumiko/lumiko-boxpicture.so" "./usr/share/xscreensaver/config/lumiko.xml" \
  "./usr/libexec/xscreensaver/lumiko -> ../../bin/lumiko" "./usr/share/man/man6/lumiko.6.gz" \
  "./usr/share/doc/lumiko/copyright" "./usr/share/doc/lumiko/changelog.gz" \
  "./usr/share/applications/screensavers/lumiko.desktop" "./usr/share/lintian/overrides/lumiko"; do
  grep -qxF -- "$entry" <<<"$listing" || fail "the package lacks $entry"
done
dpkg-deb -x "$deb" "$work/unpacked"
grep -q '<command arg="-root"/>' "$work/unpacked/usr/share/xscreensaver/config/lumiko.xml" ||
  fail "lumiko.xml has no -root command"
# MATE's screen saver runs nothing outside its own folder and XScreenSaver's: the entry names the
# link in XScreenSaver's, by its full path.
entry=$work/unpacked/usr/share/applications/screensavers/lumiko.desktop
for line in "Exec=/usr/libexec/xscreensaver/lumiko -root" "TryExec=/usr/libexec/xscreensaver/lumiko" \
  "Categories=Screensaver;"; do
  grep -qxF -- "$line" "$entry" || fail "lumiko.desktop lacks the line $line"
done
# Stripped, it still carries the version block the version lookup reads.
sections=$(readelf -S "$work/unpacked/usr/bin/lumiko")
[[ $sections == *.lumiko_version* ]] || fail "no version block in the program"

# The changelog's latest entry is this version.
gzip -dc "$work/unpacked/usr/share/doc/lumiko/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the changelog's latest version is $logged"

# Debian's checker at its most thorough (information and pedantic tags too, and what the package
# overrides): every tag it gives is one the README explains, by name in backticks.
report=$(lintian -I --pedantic --show-overrides "$deb" 2>&1 | grep -E '^[EWIPXO]: ' || true)
echo "lintian -I --pedantic: ${report:-nothing to report}"
while read -r kind _ tag _; do
  [ -n "$tag" ] || continue
  grep -qF -- "\`$tag\`" "$root/README.md" || fail "lintian gives $kind $tag, which the README does not explain"
done <<<"$report"

# The install rules under another prefix: the link reaches the program there too, and man finds
# the manual page there.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
[ "$(readlink -f "$work/prefix/libexec/xscreensaver/lumiko")" = "$work/prefix/bin/lumiko" ] ||
  fail "cmake --install: the link does not reach bin/lumiko"
page=$(MANWIDTH=200 man -M "$work/prefix/share/man" 6 lumiko 2>/dev/null | col -b) || fail "man finds no lumiko(6)"
# Every switch the program compares its first parameter with, and every variable it reads.
names=$(cd "$root" && {
  grep -ohE '(first|runMode) == "[^"]+"' app/*.cpp | sed 's/.*"\(.*\)"/\1/'
  grep -rohE 'getenv\("[A-Z_]+"\)' app platform saver preview glform | sed 's/.*"\(.*\)".*/\1/'
  echo DISPLAY  # read by Xlib for the program
} | sort -u)
[ "$(wc -l <<<"$names")" -ge 8 ] || fail "the switches and variables were not found in the sources: $names"
while IFS= read -r name; do
  grep -qE -- "(^|[^[:alnum:]-])$name([^[:alnum:]-]|$)" <<<"$page" || fail "the manual page does not name $name"
done <<<"$names"

# How each desktop starts the saver: every line of every recipe the README gives (the fenced
# block after a line <!-- recipe: NAME -->, the lines the tests run) stands as written in the
# manual page and in the package's description (there where it fits Debian's 80 columns, with its
# two blanks before it), so a recipe changed in one place only fails here.
# Compared with their blanks evened out, continued lines (ending in \) joined, comments left out.
even_out() {
  sed -e ':a' -e '/\\$/N; s/\\\n[[:space:]]*//; ta' |
    sed -e 's/[[:space:]]\{1,\}#.*$//' -e 's/[[:space:]]\{1,\}/ /g' -e 's/^ //' -e 's/ $//'
}
for name in xscreensaver xsecurelock mate swayidle xss-lock; do
  grep -qxF "<!-- recipe: $name -->" "$root/README.md" || fail "the README gives no recipe named $name"
done
recipes=$(awk '/^<!-- recipe: .* -->$/ { want = 1; next }
  want && /^```/ { if (inside) inside = want = 0; else inside = 1; next }
  inside' "$root/README.md" | even_out | grep -v '^$')
packaged_page=$(MANWIDTH=200 man -l "$work/unpacked/usr/share/man/man6/lumiko.6.gz" 2>/dev/null | col -b)
page_lines=$(even_out <<<"$packaged_page")
description=$(dpkg-deb -f "$deb" Description | even_out)
while IFS= read -r line; do
  grep -qxF -- "$line" <<<"$page_lines" || fail "the manual page lacks the README's line: $line"
  [ ${#line} -gt 77 ] || grep -qxF -- "$line" <<<"$description" ||
    fail "the package's description lacks the README's line: $line"
done <<<"$recipes"
echo "recipes: $(wc -l <<<"$recipes") lines, the same in the README, the manual page and the description"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed on this machine"
  exit 77
fi
if [ "$(dpkg-query -W -f='${db:Status-Status}' lumiko 2>/dev/null || true)" = installed ]; then
  echo "lumiko is installed on this machine already: left alone"
  exit 77
fi

export DEBIAN_FRONTEND=noninteractive
installed_here=true
apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >/dev/null || fail "apt-get install failed"
files=$(dpkg -L lumiko)
[ "$(readlink -f /usr/libexec/xscreensaver/lumiko)" = /usr/bin/lumiko ] || fail "the link does not reach /usr/bin/lumiko"
# The installed program runs: a window id that is none is refused with status 1.
status=0
/usr/libexec/xscreensaver/lumiko -window-id 0 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "the installed lumiko -window-id 0 ended with $status"

# XScreenSaver finds `lumiko` by name where it looks, and shows it; MATE's screen saver runs the
# package's entry, and xsecurelock the link, on each of two monitors, as the README says.
LUMIKO_XSCREENSAVER_PROGRAM=lumiko "$e2e" --gtest_filter='XScreenSaver.*' || fail "XScreenSaver with the installed lumiko"
LUMIKO_PACKAGE_INSTALLED=1 "$e2e" --gtest_filter='MateScreensaver.*:XsecurelockSaver.*' ||
  fail "MATE's screen saver or xsecurelock with the installed package"

apt-get remove -y -qq -o DPkg::Lock::Timeout=600 lumiko >/dev/null || fail "apt-get remove failed"
installed_here=false
state=$(dpkg-query -W -f='${db:Status-Status}' lumiko 2>/dev/null || echo not-installed)
[ "$state" = not-installed ] || fail "after apt remove the package is '$state'"
while IFS= read -r path; do
  case $path in
    /usr/bin/lumiko | /usr/libexec/xscreensaver/lumiko | /usr/share/xscreensaver/config/lumiko.xml | \
      /usr/share/applications/screensavers/lumiko.desktop)
      [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after apt remove" ;;
  esac
done <<<"$files"
echo "installed, run by XScreenSaver, MATE's screen saver and xsecurelock, removed"
