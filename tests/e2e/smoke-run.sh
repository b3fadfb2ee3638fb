#!/usr/bin/env bash
# The built app under a virtual display against the sample publisher: it signs in by itself and
# must exit with 0 once its main screen shows.
# Usage: smoke-run.sh <zenlark> <zenlark-sample-publisher> <samples/publisher> [app options...]
set -euo pipefail
app="$1"
publisher="$2"
data="$3"
shift 3

work="$(mktemp -d "${TMPDIR:-/tmp}/zenlark-smoke-XXXXXX")"
cp -R "$data" "$work/data"
# The file exists before the publisher starts: the shell opens the redirection only once the
# child runs, and a busy machine can read the file before that.
: >"$work/address"
"$publisher" --data "$work/data" --port 0 >"$work/address" 2>"$work/publisher.log" &
publisher_pid=$!
stop_publisher() {
  kill "$publisher_pid" 2>/dev/null || true
  wait "$publisher_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_publisher EXIT

address=""
for _ in $(seq 300); do
  address="$(sed -n 's/^listening on //p' "$work/address" | head -n 1)"
  [ -n "$address" ] && break
  if ! kill -0 "$publisher_pid" 2>/dev/null; then
    echo "the sample publisher did not start:" >&2
    cat "$work/publisher.log" >&2
    exit 1
  fi
  sleep 0.1
done
[ -n "$address" ] || { echo "the sample publisher did not report its address" >&2; exit 1; }

# A data folder of its own: nothing of a person's own runs is read or changed.
export ZENLARK_HOME="$work/home"
export ZENLARK_PUBLISHER_URL="http://$address/"
export ZENLARK_SECURE_STORE=file
# The sample publisher's own demo client at its token endpoint.
export ZENLARK_GATEWAY_CLIENT_ID=zenlark-desktop
export ZENLARK_GATEWAY_CLIENT_SECRET=sample-client-secret
mkdir -p "$ZENLARK_HOME"
unset QT_QPA_PLATFORM
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --publisher "$ZENLARK_PUBLISHER_URL" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the app ended with $status" >&2
  cat "$work/publisher.log" >&2 || true
fi
exit "$status"
