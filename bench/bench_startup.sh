#!/usr/bin/env bash
# Start-up time of the real client: wall time from launch to the home page filled with the demo
# server's data, and the peak resident memory, over a few runs (offscreen).
#
#   bench/bench_startup.sh [BUILD_DIR] [RUNS]
#
# The client is started with DARVEL_EXIT_WHEN_HOME_LOADED=1 (it prints "home loaded" and quits
# once the home page first shows its data) and DARVEL_SPLASH_MS (the splash's wait, 3000 ms in
# normal use; 0 here unless set, to measure the client rather than the fixed wait).
set -euo pipefail

BUILD_DIR=${1:-build}
RUNS=${2:-5}
SPLASH_MS=${DARVEL_SPLASH_MS:-0}
CLIENT="$BUILD_DIR/darvel-academy"
SERVER="$BUILD_DIR/server/darvel-academy-server"
[[ -x "$SERVER" ]] || SERVER=$(find "$BUILD_DIR" -name darvel-academy-server -type f -perm -u+x | head -n1)
[[ -x "$CLIENT" && -x "$SERVER" ]] || { echo "build darvel-academy and darvel-academy-server in $BUILD_DIR first" >&2; exit 2; }

WORK=$(mktemp -d)
SERVER_PID=""
cleanup() {
    [[ -n "$SERVER_PID" ]] && kill "$SERVER_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVER" --port 0 >"$WORK/server.out" 2>"$WORK/server.err" &
SERVER_PID=$!
for _ in $(seq 1 100); do
    grep -q "^listening on " "$WORK/server.out" 2>/dev/null && break
    sleep 0.1
done
API_BASE=$(sed -n 's/^listening on //p' "$WORK/server.out" | head -n1)
[[ -n "$API_BASE" ]] || { echo "the demo server did not start" >&2; exit 2; }

run_once() { # $1: data dir; prints "wall_ms peak_kb"
    local data=$1 start end
    start=$(date +%s%N)
    if ! QT_QPA_PLATFORM=offscreen DARVEL_EXIT_WHEN_HOME_LOADED=1 DARVEL_SPLASH_MS=$SPLASH_MS \
        QT_LOGGING_RULES='*.debug=false' /usr/bin/time -v -o "$WORK/time.txt" \
        timeout 60 "$CLIENT" --api-base "$API_BASE" --data-dir "$data" >"$WORK/client.out" 2>"$WORK/client.err"; then
        echo "the client failed; its output:" >&2
        cat "$WORK/client.out" "$WORK/client.err" >&2
        exit 1
    fi
    end=$(date +%s%N)
    grep -q "home loaded" "$WORK/client.out" || { echo "the client quit before the home page loaded" >&2; exit 1; }
    echo "$(( (end - start) / 1000000 )) $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time.txt")"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}'; }

echo "splash wait: ${SPLASH_MS} ms; runs: $RUNS; server: $API_BASE"
# The first start registers the machine; later starts reuse the stored device.
read -r first_ms first_kb < <(run_once "$WORK/first")
echo "first start (registers the device): ${first_ms} ms, peak ${first_kb} kB"
: >"$WORK/runs.txt"
for i in $(seq 1 "$RUNS"); do
    run_once "$WORK/first" >>"$WORK/runs.txt"
done
echo "later starts: median $(cut -d' ' -f1 "$WORK/runs.txt" | median) ms," \
     "worst $(cut -d' ' -f1 "$WORK/runs.txt" | sort -n | tail -n1) ms," \
     "peak memory median $(cut -d' ' -f2 "$WORK/runs.txt" | median) kB"
