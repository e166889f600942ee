#!/usr/bin/env bash
# Builds when needed and starts the local stand-in backend (a development
# stand-in on 127.0.0.1, not the company's service) with the demo account,
# whose phone number and password it prints. Its data stays in
# build/app/standin/standin.sqlite; SMS verification codes appear on its
# console.
#
#   scripts/standin-backend.sh [--background] [--no-build] [--port N] [standin-backend options...]
#
# --background starts it, waits until it listens and returns, leaving its
# process id in build/app/standin/standin.pid and its demo-account lines in
# build/app/standin/demo-account.txt (not on the console, so that the caller
# can show it where a person sees it); its other lines still reach the
# console. --no-build skips the build (the caller has just built). The port
# is 8090 unless --port (or BODYSCALE_STANDIN_PORT) says otherwise; --help
# lists the rest.
#
#   scripts/standin-backend.sh --send-message PHONE TITLE CONTENT
#   scripts/standin-backend.sh --push CLIENTID TEXT
#
# run once and quit: the first stores a message for the account of the phone
# in the same database and pushes it to that account's app on this machine
# (the one scripts/run.sh started); the second pushes a text to the app of
# that push client id. Without an app listening, they say so and push nothing.
# The app listens in the runtime folder (XDG_RUNTIME_DIR; without one, both
# scripts use build/app/runtime).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/app"
data_dir="$build_dir/standin"
port="${BODYSCALE_STANDIN_PORT:-8090}"

background=0
build=1
once=0
help=0
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help|'-?') help=1 ;;
    --send-message|--push) once=1; args+=("$1") ;;
    --background) background=1 ;;
    --no-build) build=0 ;;
    --port) port="$2"; shift ;;
    --port=*) port="${1#--port=}" ;;
    *) args+=("$1") ;;
  esac
  shift
done

# The help before anything is set up or built: this script's own lines,
# then the stand-in's options once it has been built.
if [ "$help" -eq 1 ]; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
  binary="$build_dir/tools/standin-backend/standin-backend"
  echo
  if [ -x "$binary" ]; then
    "$binary" --help
  else
    echo "The stand-in's own options are listed here once it is built (run this script without --help)."
  fi
  exit 0
fi

if [ "$build" -eq 1 ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBODYSCALE_BUILD_TESTS=OFF
fi
# Its accounts are the user's alone.
mkdir -p "$data_dir"
chmod 700 "$data_dir"
# The folder where scripts/run.sh's app listens for pushes.
. "$root/scripts/runtime-folder.sh" "$build_dir/runtime"

if [ "$once" -eq 1 ]; then
  exec "$build_dir/tools/standin-backend/standin-backend" --database "$data_dir/standin.sqlite" "${args[@]}"
fi
command=("$build_dir/tools/standin-backend/standin-backend" --demo --port "$port"
         --database "$data_dir/standin.sqlite" "${args[@]}")
if [ "$background" -eq 0 ]; then
  exec "${command[@]}"
fi

demo_file="$data_dir/demo-account.txt"
rm -f "$demo_file"
"${command[@]}" > >(
  family_line=""
  coach_lines=""
  while IFS= read -r line; do
    case "$line" in
      "Family demo account:"*) family_line="$line" ;;
      "Coach demo account:"* | "Advisor account"*) coach_lines="$coach_lines$line"$'\n' ;;
      "Demo account:"*) { printf '%s\n' "$line"; [ -z "$family_line" ] || printf '%s\n' "$family_line";
                          printf '%s' "$coach_lines"; } > "$demo_file.part" \
                          && mv "$demo_file.part" "$demo_file" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
) &
pid=$!
echo "$pid" > "$data_dir/standin.pid"
for _ in $(seq 1 150); do
  if [ -s "$demo_file" ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "The stand-in backend did not start (is port $port taken?)." >&2
    exit 1
  fi
  sleep 0.2
done
echo "The stand-in backend is not listening on port $port after 30 s." >&2
kill "$pid" 2>/dev/null || true
exit 1
