#!/usr/bin/env bash
# The HTML report as a CGI program behind a real web server. Usage:
#   report_as_cgi.sh ORNIX_BINARY EXAMPLES_DIR
# Starts lighttpd with mod_cgi on 127.0.0.1 and a free port, with its own
# configuration in a temporary folder, serving a script that runs the
# analyser with the word cgi on the sample logs; fetches the page over HTTP
# and checks the status, the Content-type and that the body is the page the
# program writes to standard output. The server is stopped by its own PID.
# Exit status 77 (skipped) only when lighttpd is not installed.
set -u
binary=$1
examples=$2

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
mkdir -p "$work/bin" "$work/logs" "$work/www" "$work/out" "$work/server"
chmod 777 "$work/out" "$work/server"

# The program with its settings beside it, as an installation has them; the
# copies keep the test independent of the build tree's permissions.
cp "$binary" "$work/bin/ornix"
cp "$examples"/*.log "$work/logs/" 2>/dev/null
for group in users.ini ip.ini mail.ini pop3.reg; do
  [ -f "$examples/$group" ] && cp "$examples/$group" "$work/bin/"
done
cat >"$work/bin/ornix.ini" <<INI
[global]
LogDirectory=$work/logs/
outputDirectory=$work/out/
ServerName=Office gateway
[report]
begin=01.12.2026 00:00:00
end=31.12.2026 23:59:59
url=0
INI
cat >"$work/www/report.cgi" <<CGI
#!/bin/sh
TZ=UTC LC_ALL=C SOURCE_DATE_EPOCH=1797849000 exec "$work/bin/ornix" cgi error=/dev/null
CGI
chmod -R a+rX "$work/bin" "$work/logs" "$work/www"
chmod 755 "$work/www/report.cgi"

# What the program writes when it is run directly.
env -i "$work/www/report.cgi" >"$work/direct.out" 2>"$work/direct.err"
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
  cat >"$work/lighttpd.conf" <<CONF
server.document-root = "$work/www"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$work/server/error.log"
server.modules = ("mod_cgi")
cgi.assign = (".cgi" => "")
$user_line
CONF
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
if ! fetch "http://127.0.0.1:$port/report.cgi"; then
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
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
if [ $failures -ne 0 ]; then
  cat "$work/server.out" "$work/server/error.log" 2>/dev/null
  exit 1
fi
echo "served $(wc -c <"$work/body") bytes on 127.0.0.1:$port, the same as standard output"
exit 0
