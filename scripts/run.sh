#!/usr/bin/env bash
# Builds the client and the demo academy server, starts the server on a free loopback port and the
# client pointed at it; the server stops when the client exits. Extra arguments go to the client
# (for example a darvelacademy: link, or --data-dir DIR).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT/scripts/setup.sh"
configure_and_build Debug --target darvel-academy darvel-academy-server

# DARVEL_DEMO_TOKEN_TTL=SECONDS makes the demo server end sessions sooner than a day, to see the
# client return to the sign-in page.
# Update downloads are paced so their progress can be watched (and cancelled); the client's own
# Debian package is offered as the update once scripts/package.sh has made it.
server_args=(--port 0 --download-rate "${DARVEL_DEMO_DOWNLOAD_RATE:-512}")
if [ -n "${DARVEL_DEMO_TOKEN_TTL:-}" ]; then
  server_args+=(--token-ttl "$DARVEL_DEMO_TOKEN_TTL")
fi
own_package="$(ls "$ROOT"/dist/darvel-academy_*_amd64.deb 2>/dev/null | head -n 1 || true)"
if [ -n "$own_package" ]; then
  server_args+=(--update-package "$own_package")
fi
server_log="$(mktemp -t darvel-server.XXXXXX.log)"
"$BUILD_DIR/server/darvel-academy-server" "${server_args[@]}" >"$server_log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

api_base=""
for _ in $(seq 1 100); do
  api_base="$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\/api\/v1\/\)$/\1/p' "$server_log" | head -n 1)"
  [ -n "$api_base" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$server_log" >&2; exit 1; }
  sleep 0.1
done
if [ -z "$api_base" ]; then
  echo "the demo server did not start; its log: $server_log" >&2
  exit 1
fi
echo "demo academy server: $api_base (log with one-time codes: $server_log)"

# Register the darvelacademy: link scheme for this user (quietly; it is harmless to repeat).
"$BUILD_DIR/darvel-academy" --register-scheme >/dev/null 2>&1 || true

"$BUILD_DIR/darvel-academy" --api-base "$api_base" "$@"
