#!/usr/bin/env bash
# Configures and builds into the given folder: build.sh BUILD_DIR [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift
mkdir -p "$build_dir"
# The configure step's progress goes to a log; its warnings and errors show
# as they come, and on a failure the progress too, for the context.
log="$build_dir/configure.log"
if ! cmake -S "$root" -B "$build_dir" -G Ninja "$@" >"$log"; then
  cat "$log" >&2
  echo "Configuring $build_dir failed: the error is at the top, CMake's progress up to it below it (also in $log)." >&2
  exit 1
fi
cmake --build "$build_dir" --parallel "${BODYSCALE_JOBS:-$(nproc)}"
