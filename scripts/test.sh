#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test through CTest on Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BODYSCALE_TEST_BUILD_DIR:-$root/build/test}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBODYSCALE_SANITIZE=ON -DBODYSCALE_BUILD_TESTS=ON

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" "$@"
