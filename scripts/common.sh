# Shared by the scripts: the project root, ccache settings and the build folder.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${DARVEL_BUILD_DIR:-$ROOT/build}"
# Let a clone in another folder reuse the compiler cache of this machine.
export CCACHE_BASEDIR="$ROOT"
# Debug builds embed the build folder; without hashing it, clones in other folders share hits.
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}"

configure_and_build() {
  local build_type="${1:-Debug}"
  shift || true
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
}
