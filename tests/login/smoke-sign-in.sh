#!/usr/bin/env bash
# Smoke run of the built app: starts the sample publisher on a free loopback port, starts the app
# against it with --sample-sign-in and expects it to reach the main screen by itself (and to end
# by itself once it has).
# Usage: smoke-sign-in.sh APP PUBLISHER SAMPLES
set -euo pipefail
app="$1"
publisher="$2"
samples="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/zenlark-smoke-XXXXXX")"
cp -R "$samples" "$work/data"
# The file exists before the publisher starts: the shell opens the redirection only once the
# child runs, and a busy machine can read the file before that.
: >"$work/address"
"$publisher" --data "$work/data" --port 0 >"$work/address" 2>"$work/publisher.log" &
publisher_pid=$!
cleanup() {
  kill "$publisher_pid" 2>/dev/null || true
  wait "$publisher_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Every wait is for a condition, with a deadline generous enough for a busy machine (the ctest
# time-out of 60 s holds both): the publisher's address within 20 s, the main screen within 30 s.
address=""
deadline=$((SECONDS + 20))
while [ -z "$address" ] && [ "$SECONDS" -lt "$deadline" ]; do
  address="$(sed -n 's/^listening on //p' "$work/address" | head -n 1)"
  [ -n "$address" ] && break
  kill -0 "$publisher_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$address" ] || { echo "the sample publisher did not start" >&2; cat "$work/publisher.log" >&2; exit 1; }
export ZENLARK_HOME="$work/home"
export ZENLARK_SECURE_STORE=file
# As README gives the command: the publisher alone (the packaged skin signs in through its
# /token) and the sample publisher's demo client, which the grant names.
unset ZENLARK_GATEWAY_URL
export ZENLARK_GATEWAY_CLIENT_ID=zenlark-desktop
export ZENLARK_GATEWAY_CLIENT_SECRET=sample-client-secret
# The app ends with 0 as soon as its main screen shows, with 1 when it did not within the limit.
"$app" --publisher "http://$address/" --sample-sign-in --exit-when-main-screen 30000 2>&1
