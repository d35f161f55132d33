#!/usr/bin/env bash
# `make install` seen from outside. Usage:
#   install_test.sh CMAKE BUILD_DIR
# Installs the build with DESTDIR into a temporary folder, under a PREFIX of
# its own; checks that every file is there, that the installed program runs
# on the installed samples, that its manual page renders without a single
# warning of groff, and that the page describes every word of the program's
# usage text. Exit status 77 (skipped) only when man is not installed.
set -u
cmake=$1
build=$2

fail() {
  echo "FAIL: $*"
  exit 1
}
command -v man >/dev/null || { echo "SKIPPED: man not found (Debian: apt-get install man-db)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ornix-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/root" "$cmake" --install "$build" --prefix /opt/ornix >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
root=$work/root/opt/ornix
for file in bin/ornix share/man/man1/ornix.1 share/doc/ornix/README.md \
  share/doc/ornix/examples/{ornix.ini,users.ini,ip.ini,mail.ini,pop3.reg,http.log,dial.log,mail.log}; do
  [ -f "$root/$file" ] || fail "$file was not installed"
done
[ -x "$root/bin/ornix" ] || fail "bin/ornix is not executable"

# The installed samples are a complete set: no file is missing, the report
# has the sample's groups and its mail part.
(cd "$root/share/doc/ornix/examples" &&
  "$root/bin/ornix" ini=./ornix.ini error=/dev/null full >"$work/report.txt" 2>"$work/report.err") ||
  fail "the installed program failed on the installed samples"
[ -s "$work/report.err" ] && { cat "$work/report.err"; fail "messages on the installed samples"; }
grep -q '^Office gateway statistic' "$work/report.txt" || fail "no report of the samples"
grep -q '^Mail POP3 Statistic' "$work/report.txt" || fail "no mail part in the report of the samples"

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$root/share/man/man1/ornix.1" \
  >"$work/page.txt" 2>"$work/warnings.txt"
if [ -s "$work/warnings.txt" ]; then
  cat "$work/warnings.txt"
  fail "the manual page renders with warnings"
fi
grep -q '^EXIT STATUS' "$work/page.txt" || fail "the manual page did not render"

# Every word of the usage text ("httplog      - ...", "days=n       - ...")
# has its entry in the page.
"$root/bin/ornix" >"$work/usage.txt"
words=$(sed -n 's/^\([a-z][a-z]*\)[= ][^-]* - .*/\1/p' "$work/usage.txt")
[ "$(echo "$words" | wc -w)" -ge 15 ] || fail "the usage text gave only: $words"
for word in $words; do
  grep -Eq "^ +$word([=, ]|$)" "$work/page.txt" || fail "the manual page has no entry for $word"
done
echo "installed; the manual page renders without warnings and has all $(echo "$words" | wc -w) words"
