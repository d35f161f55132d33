#!/usr/bin/env bash
# The HTML report as a CGI program behind a real web server, set up as
# docs/cgi.md says: its settings lines, its wrapper and its lighttpd lines
# are taken from that page word for word (only the folders become the
# test's own). Usage:
#   report_as_cgi.sh ORNIX_BINARY EXAMPLES_DIR CGI_DOC
# Starts lighttpd with mod_cgi on 127.0.0.1 and a free port, with its own
# configuration in a temporary folder; fetches the page over HTTP and checks
# the status, the Content-type and that the body is the page the wrapper
# writes to standard output, then follows a link of the page to a detail
# page, served as the file the run wrote beside the script. The server is
# stopped by its own PID. Exit status 77 (skipped) only when lighttpd is not
# installed.
set -u
binary=$1
examples=$2
doc=$3

server=$(command -v lighttpd || true)
[ -z "$server" ] && [ -x /usr/sbin/lighttpd ] && server=/usr/sbin/lighttpd
if [ -z "$server" ]; then
  echo "SKIPPED: lighttpd not found (Debian: apt-get install lighttpd)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ornix-cgi-XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -p "$work/bin" "$work/etc" "$work/logs" "$work/www/traffic" "$work/server"
chmod 777 "$work/www/traffic" "$work/server"

# A block of the page between its <!-- NAME --> and <!-- /NAME --> lines,
# without the indent that makes it code, with the page's folders moved into
# the test's.
fromDoc() {
  sed -n "/^<!-- $1 -->\$/,/^<!-- \/$1 -->\$/p" "$doc" | sed '1d;$d' | sed 's/^    //' |
    sed -e "s|/usr/local/bin/ornix|$work/bin/ornix|g" -e "s|/etc/ornix/|$work/etc/|g" \
        -e "s|/var/www/traffic/|$work/www/traffic/|g"
}
for block in cgi-settings cgi-wrapper cgi-lighttpd; do
  [ -n "$(fromDoc "$block")" ] || { echo "FAIL: $doc has no block $block"; exit 1; }
done

# The program and the sample logs, as an installation has them; the copies
# keep the test independent of the build tree's permissions.
cp "$binary" "$work/bin/ornix"
cp "$examples"/*.log "$work/logs/" 2>/dev/null
for group in users.ini ip.ini mail.ini pop3.reg; do
  [ -f "$examples/$group" ] && cp "$examples/$group" "$work/etc/"
done
# The page's settings lines, with what the sample data needs beside them in
# the same sections (a section is read only where it first stands).
fromDoc cgi-settings | sed -e "/^\[global\]\$/a LogDirectory=$work/logs/\nServerName=Office gateway" \
  -e '/^\[report\]$/a begin=01.12.2026 00:00:00\nend=31.12.2026 23:59:59' >"$work/etc/ornix.ini"
fromDoc cgi-wrapper >"$work/www/traffic/report.cgi"
chmod -R a+rX "$work/bin" "$work/etc" "$work/logs" "$work/www"
chmod 755 "$work/www/traffic/report.cgi"
# The run's clock and zone, for the server's runs and the direct one alike.
export TZ=UTC LC_ALL=C SOURCE_DATE_EPOCH=1797849000

# What the program writes when it is run directly.
env -i TZ=UTC LC_ALL=C SOURCE_DATE_EPOCH=1797849000 "$work/www/traffic/report.cgi" \
  >"$work/direct.out" 2>"$work/direct.err"
rm -f "$work/www/traffic/"*.htm  # the server's run writes them again
header=$'Content-type: text/html\n\n'
if [ "$(head -c ${#header} "$work/direct.out")" != "${header%$'\n\n'}" ]; then
  echo "FAIL: the page does not begin with the CGI header"; exit 1
fi
tail -c +$((${#header} + 1)) "$work/direct.out" >"$work/expected.body"

user_line=""
if [ "$(id -u)" = 0 ]; then user_line='server.username = "nobody"'; fi
fetch() {  # GET $1 into $work/headers and $work/body
  if command -v curl >/dev/null 2>&1; then
    curl -s -m 30 -D "$work/headers" -o "$work/body" "$1"
    return
  fi
  local hostport=${1#http://}
  hostport=${hostport%%/*}
  exec 3<>"/dev/tcp/${hostport%:*}/${hostport#*:}" || return 1
  printf 'GET /%s HTTP/1.0\r\nHost: %s\r\n\r\n' "${1#http://*/}" "$hostport" >&3
  cat <&3 >"$work/raw"
  exec 3<&-
  # The header lines up to the empty one; the body is every byte after it.
  local LC_ALL=C line offset=0 ended=""
  : >"$work/headers"
  while IFS= read -r line; do
    offset=$((offset + ${#line} + 1))
    line=${line%$'\r'}
    if [ -z "$line" ]; then ended=yes; break; fi
    printf '%s\n' "$line" >>"$work/headers"
  done <"$work/raw"
  [ -n "$ended" ] || return 1
  tail -c +$((offset + 1)) "$work/raw" >"$work/body"
}

started=""
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  {
    cat <<CONF
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/server/error.log"
server.modules = ("mod_setenv")
setenv.add-environment = ("TZ" => "UTC", "LC_ALL" => "C", "SOURCE_DATE_EPOCH" => "1797849000")
$user_line
CONF
    fromDoc cgi-lighttpd
  } >"$work/lighttpd.conf"
  "$server" -D -f "$work/lighttpd.conf" >"$work/server.out" 2>&1 &
  pid=$!
  for wait in $(seq 50); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then started=yes; break; fi
    sleep 0.1
  done
  [ -n "$started" ] && break
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""  # port taken: try another
done
if [ -z "$started" ]; then
  echo "FAIL: lighttpd did not start"; cat "$work/server.out" "$work/server/error.log" 2>/dev/null; exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
if ! fetch "http://127.0.0.1:$port/traffic/report.cgi"; then
  fail "no answer from the server"
else
  status=$(head -1 "$work/headers" | tr -d '\r')
  case "$status" in HTTP/1.?" 200"*) ;; *) fail "status: $status";; esac
  type=$(grep -i '^content-type:' "$work/headers" | tr -d '\r' | sed 's/^[^:]*: *//')
  [ "$type" = "text/html" ] || fail "Content-type: $type"
  cmp -s "$work/expected.body" "$work/body" || {
    fail "the served page differs from the program's standard output"
    diff "$work/expected.body" "$work/body" | head -20
  }
  # A name of the page opens its detail page: the file the run wrote.
  link=$(grep -o 'href="[^"#]*\.htm"' "$work/body" | head -n 1 | sed 's/^href="//; s/"$//')
  cp "$work/body" "$work/main.body"
  if [ -z "$link" ]; then
    fail "the page links to no detail page"
  elif ! fetch "http://127.0.0.1:$port/traffic/$link"; then
    fail "no answer for the detail page $link"
  else
    status=$(head -1 "$work/headers" | tr -d '\r')
    case "$status" in HTTP/1.?" 200"*) ;; *) fail "detail page $link: status $status";; esac
    file=$(printf '%b' "${link//%/\\x}")
    cmp -s "$work/www/traffic/$file" "$work/body" || fail "detail page $link differs from its file"
  fi
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
if [ $failures -ne 0 ]; then
  cat "$work/server.out" "$work/server/error.log" 2>/dev/null
  exit 1
fi
echo "served $(wc -c <"$work/main.body") bytes on 127.0.0.1:$port, the same as standard output, and the detail page $link"
exit 0
