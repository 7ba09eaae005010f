# Shared by the scripts: the project root, ccache settings and the build folder.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${DARVEL_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD_DIR="${DARVEL_SANITIZE_BUILD_DIR:-$ROOT/build-asan}"
# Let a clone in another folder reuse the compiler cache of this machine.
export CCACHE_BASEDIR="$ROOT"
# Debug builds embed the build folder; without hashing it, clones in other folders share hits.
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}"

# configure DIR BUILD_TYPE [-DOPTION=VALUE...]: configures a Ninja tree, or updates its options.
configure() {
  local dir="$1" build_type="$2"
  shift 2
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
}

configure_and_build() {
  local build_type="${1:-Debug}"
  shift || true
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    configure "$BUILD_DIR" "$build_type"
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
}
