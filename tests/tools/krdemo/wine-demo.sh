#!/usr/bin/env bash
# krdemo.exe against krbroker.exe under Wine: two hosts see each other and make the ping and update round
# trips; the login request reports what the machine's firmware table gives (under Wine without firmware
# tables: WMI's error, said clearly, and the other round trips still complete).
# Usage: wine-demo.sh WINE KRBROKER_EXE KRDEMO_EXE KR_MSGCLIENT_DLL UPDATES_DIR
set -euo pipefail
wine=$1 broker=$2 demo=$3 dll=$4 updates=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/krdemo-wine.XXXXXX")
broker_pid=""
cleanup() {
  [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$broker" "$demo" "$dll" "$work/"
cp -r "$updates" "$work/updates"
printf '{"": {"Database": "db", "Username": "user", "Password": "secret pw"}}' > "$work/logins.json"
cd "$work"

"$wine" ./krbroker.exe --port 0 --port-file port --logins logins.json --updates updates > broker.log 2>&1 &
broker_pid=$!
for _ in $(seq 200); do [ -s port ] && break; sleep 0.1; done
[ -s port ] || { echo "krbroker.exe did not start"; cat broker.log; exit 1; }
printf 'HOST=127.0.0.1\r\nPort=%s\r\n' "$(tr -d '\r\n' < port)" > KR_MsgClient.cfg

host() {
  "$wine" ./krdemo.exe --library ./KR_MsgClient.dll --name "$1" --expect-clients 2 --update app-2.1.txt \
    --timeout 60 "${@:2}" > "$1.log" 2>&1
}
host win-a --no-login & a=$!
host win-b --no-login & b=$!
status=0
wait "$a" || status=1
wait "$b" || status=1
cat win-a.log win-b.log
[ "$status" -eq 0 ] || { echo "FAILED: a host did not complete"; cat broker.log; exit 1; }
for line in "2 client(s), 3 service(s)" "ping reply from KR_BROKER: \"PONG\"" \
            "update from KR_UPDATE: 76 bytes, \"KR demo application, version 2.1\"" "done: every round trip completed"; do
  grep -qF "$line" win-a.log || { echo "FAILED: missing \"$line\""; exit 1; }
done

# The login request: with a readable firmware table it completes; without one it must fail clearly.
if host win-login --no-ping --expect-clients 1; then
  grep -q 'login data from KR_LOGIN: database "db", user "user", password \*\*\*\*\*\*' win-login.log
  echo "login round trip completed (this Wine gives a firmware table)"
else
  cat win-login.log
  grep -q "could not send a login request to KR_LOGIN: Cannot read the SMBIOS table" win-login.log ||
    { echo "FAILED: the login request failed without saying why"; exit 1; }
  grep -q "update from KR_UPDATE" win-login.log || { echo "FAILED: the update did not complete"; exit 1; }
  echo "login request refused clearly: this Wine's WMI has no firmware table (known Wine difference)"
fi
if grep -q "secret pw" ./*.log; then echo "FAILED: a password was shown"; exit 1; fi
echo "krdemo under Wine: passed"
