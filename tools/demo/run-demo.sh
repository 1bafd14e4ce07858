#!/usr/bin/env bash
# The end-to-end demo: krbroker on a free loopback port, a copy of the library pointed at it through its
# configuration file, and two demo hosts that see each other in the directory and make the three round trips.
# Usage: tools/demo/run-demo.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/krdemo.XXXXXX")
broker_pid=""
cleanup() {
  [ -n "$broker_pid" ] && kill -INT "$broker_pid" 2>/dev/null && wait "$broker_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The login service answers by SMBIOS serial number. Where this machine's firmware table cannot be read the
# library sends an empty serial number, so the sample logins carry an entry for that too.
serial=""
if [ -x "$build/bin/krsmbios" ]; then serial=$("$build/bin/krsmbios" -s system-serial-number 2>/dev/null || true); fi
if [ -n "$serial" ]; then
  echo "This machine's SMBIOS serial number: $serial"
else
  echo "This machine's SMBIOS table is not readable here: the login request carries an empty serial number."
fi
python3 - "$work/logins.json" "$serial" <<'PY'
import json, sys
login = {"Database": "demo_sales", "Username": "demo_app", "Password": "Demo pass, not shown"}
json.dump({sys.argv[2]: login, "": login}, open(sys.argv[1], "w"), indent=2)
PY

mkdir -p "$work/lib"
cp "$build/client/KR_MsgClient.so" "$work/lib/"
"$build/bin/krbroker" --port 0 --port-file "$work/port" --logins "$work/logins.json" --updates "$here/updates" \
  > >(sed -u 's/^/[broker] /') 2>&1 &
broker_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "krbroker did not start" >&2; exit 1; }
port=$(cat "$work/port")
printf 'HOST=127.0.0.1\r\nPort=%s\r\n' "$port" > "$work/lib/KR_MsgClient.cfg"
echo "Library copy: $work/lib/KR_MsgClient.so, configuration: HOST=127.0.0.1, Port=$port"
echo

host() {
  "$build/bin/krdemo" --library "$work/lib/KR_MsgClient.so" --name "$1" --expect-clients 2 --update app-2.1.txt \
    --timeout 20
}
host alice & alice=$!
host bob & bob=$!
status=0
wait "$alice" || status=1
wait "$bob" || status=1
echo
if [ "$status" -eq 0 ]; then
  echo "Demo complete: both hosts connected, saw each other and the three services, and made every round trip."
else
  echo "Demo FAILED: a host did not complete its round trips (see above)." >&2
fi
exit "$status"
