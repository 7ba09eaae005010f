#!/usr/bin/env bash
# Compiles every source of the client (academy_core, academy_ui and the executable) for Windows
# with the MinGW-w64 cross compiler, syntax only, with the definitions, include folders and
# warning options of the real build (its compile_commands.json). Fails on any error or warning.
# The Windows installer and a real run are checked on a Windows machine; this catches what breaks
# the Windows build.
#
#   scripts/check-windows.sh [--unit-files N] [-- MORE-COMPILER-OPTIONS...]
#     --unit-files 1 compiles every file alone (slower); -- -Wall -Wextra adds warning options.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

COMPILER=x86_64-w64-mingw32-g++-posix
command -v "$COMPILER" >/dev/null || bash "$ROOT/scripts/setup.sh"

# The build folder's compile_commands.json names the sources and their options: configured here
# when there is none yet, and brought up to date with the sources by the build tool, which also
# writes the moc output that sources include. Nothing else is built.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$BUILD_DIR" --target academy_core_autogen academy_ui_autogen darvel-academy_autogen >/dev/null

exec python3 "$ROOT/scripts/windows_compile.py" --build-dir "$BUILD_DIR" --compiler "$COMPILER" \
  --jobs "$(nproc)" "$@"
