#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test offscreen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT/scripts/setup.sh"
configure_and_build Debug

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$BUILD_DIR"
ctest --output-on-failure -j 2 --timeout 300 "$@"
