#!/usr/bin/env bash
# Sets up, builds and starts the app. Extra arguments go to the app
# (for example --screen-height 480).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/app" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBODYSCALE_BUILD_TESTS=OFF

# Local runs keep their data in the build folder, never in a real profile.
export BODYSCALE_DATA_ROOT="${BODYSCALE_DATA_ROOT:-$root/build/app/data}"
exec "$root/build/app/src/BodyScale" "$@"
