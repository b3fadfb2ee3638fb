#!/usr/bin/env bash
# The built app with a home of its own, made for this run and removed after it, so runs side by
# side neither meet in one home nor write into the user's.
# Usage: run-app.sh <zenlark> [app options...]
set -uo pipefail
app="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/zenlark-shell-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export ZENLARK_HOME="$work/home"
mkdir -p "$ZENLARK_HOME"
"$app" "$@"
