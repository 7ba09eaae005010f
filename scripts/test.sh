#!/usr/bin/env bash
# What CI runs: installs what is missing, checks the formatting, builds everything with warnings as
# errors and runs every test offscreen, then builds the core and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them again. Arguments go to both ctest runs (for example
# -R unit_). The benchmarks are not built here (see the README).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/check-format.sh"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ci_options=(-DACADEMY_WARNINGS_AS_ERRORS=ON -DACADEMY_BUILD_BENCH=OFF)

configure "$BUILD_DIR" Debug "${ci_options[@]}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
(cd "$BUILD_DIR" && ctest --output-on-failure -j 2 --timeout 300 "$@")

# The sanitizer run covers academy_core and the tests that link only the core (see the README).
configure "$SANITIZE_BUILD_DIR" Debug "${ci_options[@]}" -DACADEMY_SANITIZE=ON
cmake --build "$SANITIZE_BUILD_DIR" -j "$(nproc)" --target academy_core_tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
(cd "$SANITIZE_BUILD_DIR" && ctest --output-on-failure -j 2 --timeout 300 -L '^core$' -LE '^client$' "$@")
