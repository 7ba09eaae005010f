#!/usr/bin/env bash
# Shows the client's home page to a screen reader's eyes: starts a virtual display, a session bus
# with the AT-SPI accessibility bus, the demo server and the client against it, then prints the
# accessibility tree of the home page with scripts/a11y-tree.py. Arguments go to that script
# (--check fails on any control without a name or a press action). Everything it starts stops
# when it ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${DARVEL_A11Y_SESSION:-}" ]; then
  # Only the tree goes to standard output.
  bash "$ROOT/scripts/setup.sh" >&2
  configure_and_build Debug --target darvel-academy darvel-academy-server >&2
  export DARVEL_A11Y_SESSION=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

work="$(mktemp -d -t darvel-a11y.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The accessibility bus; applications find it through the session bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

"$BUILD_DIR/server/darvel-academy-server" --port 0 >"$work/server.log" 2>&1 &
pids+=($!)
api_base=""
for _ in $(seq 1 100); do
  api_base="$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\/api\/v1\/\)$/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$api_base" ] && break
  sleep 0.1
done
[ -n "$api_base" ] || { cat "$work/server.log" >&2; exit 1; }

# Qt speaks AT-SPI when the bus says a screen reader runs, or always with this variable.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DARVEL_SPLASH_MS=0 \
  "$BUILD_DIR/darvel-academy" --api-base "$api_base" --data-dir "$work/data" >"$work/client.log" 2>&1 &
pids+=($!)

# Debian's python: the pyatspi package is built for it.
/usr/bin/python3 "$ROOT/scripts/a11y-tree.py" "$@"
