#!/usr/bin/env bash
# Sets up, builds and starts the app against the local stand-in backend,
# with the simulated scale. Arguments go to the app (for example
# --screen-height 480), except --backend URL, which points the app at
# another backend instead of starting the stand-in.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/app"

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
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBODYSCALE_BUILD_TESTS=OFF

# The runtime folder before the stand-in starts: it reaches the app's push
# socket there.
. "$root/scripts/runtime-folder.sh" "$build_dir/runtime"
demo_account=""
if [ -z "$backend" ]; then
  port="${BODYSCALE_STANDIN_PORT:-8090}"
  "$root/scripts/standin-backend.sh" --background --no-build --port "$port"
  trap 'kill "$(cat "$build_dir/standin/standin.pid")" 2>/dev/null || true' EXIT
  backend="http://127.0.0.1:$port"
  demo_account="$(cat "$build_dir/standin/demo-account.txt")"
fi
export BODYSCALE_BACKEND_BASE_URL="$backend"
export BODYSCALE_BLUETOOTH="${BODYSCALE_BLUETOOTH:-simulated}"

# Local runs keep their data in the build folder, never in a real profile.
export BODYSCALE_DATA_ROOT="${BODYSCALE_DATA_ROOT:-$build_dir/data}"
# The address book a local run reads: the family demo account and the two
# accounts without a coach (one with three numbers: a landline, and a number
# nobody registered), written as a phone's export writes them. A
# Contacts.vcf already there is kept, unless it is the one-card book earlier
# runs wrote.
family_card='BEGIN:VCARD\r\nVERSION:3.0\r\nN:家人演示;;;;\r\nFN:家人演示\r\nTEL;TYPE=CELL:+86 138-0000-0001\r\nEND:VCARD\r\n'
book="$BODYSCALE_DATA_ROOT/Contacts.vcf"
if [ ! -e "$book" ] || printf "$family_card" | cmp -s - "$book"; then
  (umask 077
   mkdir -p "$BODYSCALE_DATA_ROOT"
   printf "$family_card"'BEGIN:VCARD\r\nVERSION:3.0\r\nN:林;小雨;;;\r\nFN:林小雨\r\nTEL;TYPE=CELL:+86 139-0000-0011\r\nEND:VCARD\r\n''BEGIN:VCARD\r\nVERSION:3.0\r\nN:黄;大伟;;;\r\nFN:黄大伟\r\nTEL;TYPE=WORK:010-6552-8888\r\nTEL;TYPE=CELL:+8613900000012\r\nTEL;TYPE=HOME:137 0000 0099\r\nEND:VCARD\r\n' \
     > "$book")
fi
# The help page's web engine (Chromium) refuses to start its sandbox as
# root; only then does it run without.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# Warnings, and what a person needs: not the debug and info lines of the
# app's areas (the stand-in kits' chatter among them). The stand-in backend
# prints its SMS codes itself, outside these rules. An exported
# QT_LOGGING_RULES replaces them (for example "bodyscale.*=true").
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-bodyscale.*.debug=false;bodyscale.*.info=false}"

if [ -n "$demo_account" ]; then
  echo
  echo "Stand-in backend at $backend (its SMS codes appear here; closing the app stops it)."
  echo "$demo_account"
fi
"$build_dir/src/BodyScale" "${app_args[@]}"
