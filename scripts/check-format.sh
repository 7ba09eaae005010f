#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says; with --fix,
# formats them in place instead. Lists the files that differ and fails when there are any.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-format: no C++ files found (run it in a git checkout)" >&2
  exit 1
fi

if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i --style=file
  exit 0
fi

# clang-format names each file that needs changes (one warning per changed spot); keep the names.
report="$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" \
  clang-format --dry-run --style=file 2>&1 || true)"
unformatted="$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$unformatted" ]; then
  echo "check-format: these files are not formatted (scripts/check-format.sh --fix formats them):" >&2
  printf '%s\n' "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
if printf '%s\n' "$report" | grep -q 'error:'; then
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
