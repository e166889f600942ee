#!/usr/bin/env bash
# Sets up, builds and starts the app against the local stand-in backend,
# with the simulated scale. Arguments go to the app (for example
# --screen-height 480), except --backend URL, which points the app at
# another backend instead of starting the stand-in.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

backend="${BODYSCALE_BACKEND_BASE_URL:-}"
app_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --backend) backend="$2"; shift 2 ;;
    --backend=*) backend="${1#--backend=}"; shift ;;
    *) app_args+=("$1"); shift ;;
  esac
done

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/app" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBODYSCALE_BUILD_TESTS=OFF

if [ -z "$backend" ]; then
  port="${BODYSCALE_STANDIN_PORT:-8090}"
  "$root/scripts/standin-backend.sh" --background --port "$port"
  trap 'kill "$(cat "$root/build/app/standin/standin.pid")" 2>/dev/null || true' EXIT
  backend="http://127.0.0.1:$port"
fi
export BODYSCALE_BACKEND_BASE_URL="$backend"
export BODYSCALE_BLUETOOTH="${BODYSCALE_BLUETOOTH:-simulated}"

# Local runs keep their data in the build folder, never in a real profile.
export BODYSCALE_DATA_ROOT="${BODYSCALE_DATA_ROOT:-$root/build/app/data}"
"$root/build/app/src/BodyScale" "${app_args[@]}"
