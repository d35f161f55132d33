#!/usr/bin/env bash
# The HTML report in a real browser. Usage:
#   report_in_browser.sh ARTEFACT_DIR GENERATOR [ARG ...]
# GENERATOR ARG... OUTDIR/ writes report.htm and its detail pages into OUTDIR.
# Headless Chromium then loads report.htm, follows every link to a detail
# page and the link back, and fails on a page that does not load, on an
# element or attribute the report never writes (an injected one), and on a
# script link. The elements of a traffic chart are allowed inside its
# <figure> only; with EXPECT_CHARTS set, some page must have a chart.
# Screenshots of the main page and of one detail page are kept in
# ARTEFACT_DIR. Exit status 77 (skipped) only when no browser is installed.
set -u
artefacts=$1
shift

browser=""
for candidate in chromium chromium-browser google-chrome; do
  if command -v "$candidate" >/dev/null 2>&1; then browser=$candidate; break; fi
done
if [ -z "$browser" ]; then
  echo "SKIPPED: no Chromium found (Debian: apt-get install chromium)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ornix-browser-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
pages="$work/pages"
mkdir -p "$pages" "$work/profile" "$work/shots" "$artefacts"
if ! "$@" "$pages/" >"$work/generator.out" 2>&1; then
  echo "FAIL: the report could not be written:"; cat "$work/generator.out"; exit 1
fi
if [ ! -f "$pages/report.htm" ]; then
  echo "FAIL: no report.htm was written:"; cat "$work/generator.out"; exit 1
fi
chmod -R a+rX "$pages"
printf '<html><body>probe</body></html>\n' >"$work/probe.htm"
chmod 644 "$work/probe.htm"

# As root, the browser runs as "nobody" with its sandbox where that works;
# only where it cannot does it run as root, and then without the sandbox.
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
runner=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$work/profile" "$work/shots" 2>/dev/null
  if command -v runuser >/dev/null 2>&1 &&
     runuser -u nobody -- timeout 60 "$browser" "${flags[@]}" --dump-dom "file://$work/probe.htm" \
       2>/dev/null | grep -q probe; then
    runner=(runuser -u nobody --)
  else
    echo "note: running the browser as root, without its sandbox"
    flags+=(--no-sandbox)
  fi
fi

dump() {  # the DOM of the page at URL $1, as the browser built it
  "${runner[@]}" timeout 60 "$browser" "${flags[@]}" --dump-dom "$1" 2>/dev/null
}
screenshot() {  # URL $1 into the artefact file $2
  "${runner[@]}" timeout 60 "$browser" "${flags[@]}" --hide-scrollbars --window-size=1280,1400 \
    --screenshot="$work/shots/$2" "$1" >/dev/null 2>&1
  cp "$work/shots/$2" "$artefacts/$2" 2>/dev/null
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every element and attribute the report writes; anything else was injected.
allowed_tags=" a b big body br center div em font head hr html p pre small strong table tbody td title tr "
# A traffic chart (charts=1) is a <figure> of these alone, and none is
# anywhere else. A detail page's head leaves its <strong> open, and the
# browser carries it into the text of the figure.
chart_tags=" details figcaption g line rect strong summary svg table tbody td text th title tr "
check_tags() {  # $1 page name, $2 the allowed tags, $3 the markup
  local tag
  for tag in $(grep -o '<[A-Za-z][A-Za-z0-9-]*' <<<"$3" | tr -d '<' | tr 'A-Z' 'a-z' | sort -u); do
    case "$2" in *" $tag "*) ;; *) fail "$1: unexpected element <$tag>";; esac
  done
}
charts=0
check_dom() {  # $1 page name, $2 its DOM
  local outside=$2 inside="" rest
  while [[ $outside == *"<figure>"*"</figure>"* ]]; do
    rest=${outside#*<figure>}
    inside+=${rest%%</figure>*}
    outside=${outside%%<figure>*}${rest#*</figure>}
    charts=$((charts + 1))
  done
  check_tags "$1" "$allowed_tags" "$outside"
  check_tags "$1 (chart)" "$chart_tags" "$inside"
  if grep -Eqi '<[^>]*[[:space:]]on[a-z]+=' <<<"$2"; then fail "$1: an event-handler attribute"; fi
  if grep -Eqi 'href="[[:space:]]*(javascript|data|vbscript):' <<<"$2"; then
    fail "$1: a script link"
  fi
}

base="file://$pages"
main=$(dump "$base/report.htm")
if ! grep -q '<title>.* statistic</title>' <<<"$main"; then
  echo "FAIL: report.htm did not load"; exit 1
fi
check_dom report.htm "$main"
screenshot "$base/report.htm" report.png

# The links to detail pages: relative targets ending in .htm.
mapfile -t links < <(grep -o '<a [^>]*href="[^"]*"' <<<"$main" | sed 's/.*href="\([^"]*\)"/\1/' |
                     grep -E '^[^:/?#]+\.htm$' | sort -u)
if [ ${#links[@]} -eq 0 ]; then fail "report.htm links to no detail page"; fi
first=""
for link in "${links[@]}"; do
  page=$(dump "$base/$link")
  if [ -z "$page" ]; then fail "broken link: $link"; continue; fi
  check_dom "$link" "$page"
  if ! grep -q '<a href="report.htm">' <<<"$page"; then fail "$link: no link back to report.htm"; fi
  [ -z "$first" ] && first=$link
done
echo "followed ${#links[@]} links to detail pages"
if [ -n "$first" ]; then
  screenshot "$base/$first" detail.png
  # The link back, followed from a detail page, leads to the main page again.
  back=$(dump "$(dirname "$base/$first")/report.htm")
  [ "$back" = "$main" ] || fail "the link back from $first does not lead to the main page"
fi
if [ -n "${EXPECT_CHARTS-}" ] && [ "$charts" -eq 0 ]; then fail "no page has a chart"; fi
echo "pages with a chart: $charts"
for shot in report.png detail.png; do
  [ -s "$artefacts/$shot" ] || fail "no screenshot $shot"
done
if [ $failures -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "screenshots: $artefacts/report.png $artefacts/detail.png"
exit 0
