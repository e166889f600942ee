#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test through CTest on Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BODYSCALE_TEST_BUILD_DIR:-$root/build/test}"

"$root/scripts/setup.sh"
# Line tables only (-g1): sanitizer reports keep their file:line, and a clean
# build spends far less time writing debug information.
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DBODYSCALE_SANITIZE=ON -DBODYSCALE_BUILD_TESTS=ON

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure --parallel "${BODYSCALE_JOBS:-$(nproc)}" "$@"
