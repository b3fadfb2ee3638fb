#!/usr/bin/env bash
# Smoke run of the built app: starts the sample publisher on a free loopback port, starts the app
# against it with --sample-sign-in and expects it to reach the main screen by itself.
# Usage: smoke-sign-in.sh APP PUBLISHER SAMPLES
set -euo pipefail
app="$1"
publisher="$2"
samples="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/zenlark-smoke-XXXXXX")"
cp -R "$samples" "$work/data"
"$publisher" --data "$work/data" --port 0 >"$work/address" 2>"$work/publisher.log" &
publisher_pid=$!
cleanup() {
  kill "$publisher_pid" 2>/dev/null || true
  wait "$publisher_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
address=""
for _ in $(seq 100); do
  address="$(sed -n 's/^listening on //p' "$work/address" | head -n 1)"
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { echo "the sample publisher did not start" >&2; exit 1; }
export ZENLARK_HOME="$work/home"
export ZENLARK_SECURE_STORE=file
# As README gives the command: the publisher alone, no gateway client (the packaged skin signs in
# through the publisher's /token, which takes a grant without client authentication).
unset ZENLARK_GATEWAY_CLIENT_ID ZENLARK_GATEWAY_CLIENT_SECRET ZENLARK_GATEWAY_URL
"$app" --publisher "http://$address/" --sample-sign-in --quit-after 10000 2>&1
