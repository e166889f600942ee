#!/usr/bin/env bash
# The app's start-up beside a bare Qt Widgets window (bench/bare_window, one
# Chinese label) on the same Qt platform: the time from launch (taken here
# just before the program starts) to its first painted screen, and its
# resident memory (VmRSS) after 3 s idle. Three cases of the app:
#   first   the very first launch: empty data root, the guide pages
#   login   the login screen (guide already seen, nobody logged in)
#   main    the main screen of a remembered login of the stand-in's demo
#           account, logged in beforehand by the app's own code (bench_login)
# Each case runs the app and the bare window alternately, RUNS times each
# (5), offscreen and, where xvfb-run is installed, also under Xvfb; it prints
# the medians and the ratios app / bare window. Not part of the tests.
#
#   scripts/bench-startup.sh [--runs N] [--no-build] [--no-xvfb]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/bench"
runs=5
build=1
xvfb=1
inner=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    --no-build) build=0 ;;
    --no-xvfb) xvfb=0 ;;
    --inner) inner="$2"; shift ;; # used by the script itself under Xvfb
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

app="$build_dir/src/BodyScale"
bare="$build_dir/bench/bare_window"
work="${BENCH_WORK_DIR:-$build_dir/startup}"

# One run: launches the program, waits for its first paint, idles 3 s, reads
# its memory and ends it. Prints "<ms to first paint> <VmRSS KiB>".
measure_once() {
  local out="$work/run.out"
  : >"$out"
  local started pid painted rss
  started=$(date +%s%6N)
  BODYSCALE_BENCH_FIRST_PAINT=1 "$@" >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 3000); do
    grep -q '^first-paint-us ' "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  painted=$(awk '/^first-paint-us /{print $2; exit}' "$out")
  if [ -z "$painted" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "no first paint from $1" >&2
    return 1
  fi
  sleep 3
  rss=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (painted - started) / 1000 )).$(( (painted - started) % 1000 / 100 )) $rss"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# The app on a fresh copy of the case's data root.
run_app() {
  local case_root="$1" run_root="$work/run-root"
  rm -rf "$run_root"
  mkdir -p "$run_root"
  cp -a "$case_root/." "$run_root/"
  BODYSCALE_DATA_ROOT="$run_root" measure_once "$app"
}

inner_pass() {
  local platform="$1"
  export QT_QPA_PLATFORM="$platform"
  echo
  echo "Qt platform: $platform, $runs runs each, alternating"
  printf '%-7s %12s %12s %7s %12s %12s %7s\n' case "app ms" "bare ms" ratio "app MiB" "bare MiB" ratio
  for case_name in first login main; do
    local app_ms=() bare_ms=() app_kib=() bare_kib=()
    for _ in $(seq 1 "$runs"); do
      read -r ms kib < <(run_app "$work/root-$case_name")
      app_ms+=("$ms"); app_kib+=("$kib")
      read -r ms kib < <(measure_once "$bare")
      bare_ms+=("$ms"); bare_kib+=("$kib")
    done
    local am bm ak bk
    am=$(printf '%s\n' "${app_ms[@]}" | median)
    bm=$(printf '%s\n' "${bare_ms[@]}" | median)
    ak=$(printf '%s\n' "${app_kib[@]}" | median)
    bk=$(printf '%s\n' "${bare_kib[@]}" | median)
    awk -v c="$case_name" -v am="$am" -v bm="$bm" -v ak="$ak" -v bk="$bk" 'BEGIN {
      printf "%-7s %12.1f %12.1f %6.2fx %12.1f %12.1f %6.2fx\n", c, am, bm, am / bm, ak / 1024, bk / 1024, ak / bk }'
  done
}

if [ -n "$inner" ]; then
  inner_pass "$inner"
  exit 0
fi

if [ "$build" -eq 1 ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBODYSCALE_BUILD_BENCHMARKS=ON \
    -DBODYSCALE_BUILD_TESTS=OFF
fi
rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"

# The stand-in backend with the demo account, on a port of its own.
port="${BODYSCALE_BENCH_PORT:-8097}"
"$build_dir/tools/standin-backend/standin-backend" --demo --port "$port" --database "$work/standin.sqlite" \
  >"$work/standin.log" 2>&1 &
standin_pid=$!
trap 'kill "$standin_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 150); do
  grep -q '^Listening on ' "$work/standin.log" && break
  kill -0 "$standin_pid" 2>/dev/null || { cat "$work/standin.log" >&2; exit 1; }
  sleep 0.2
done
demo=$(sed -n 's/^Demo account: phone \([0-9]*\), password \(.*\)$/\1 \2/p' "$work/standin.log")
[ -n "$demo" ] || { echo "the stand-in printed no demo account" >&2; exit 1; }

export BODYSCALE_BACKEND_BASE_URL="http://127.0.0.1:$port"
export BODYSCALE_BLUETOOTH=simulated
export QT_LOGGING_RULES="bodyscale.*.debug=false;bodyscale.*.info=false"
. "$root/scripts/runtime-folder.sh" "$work/runtime"

# The data roots of the three cases.
mkdir -p "$work/root-first" "$work/root-login/Preferences" "$work/root-main"
chmod 700 "$work"/root-*
printf '[General]\nUSER_FIRST_USING_APP=1\n' >"$work/root-login/Preferences/UserDefaults.ini"
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen BODYSCALE_DATA_ROOT="$work/root-main" "$build_dir/bench/bench_login" $demo

echo "App: $app"
echo "Bare window: $bare"
# The machine's load beside the figures: the ratios are what to compare.
echo "Load: $(uptime)"
inner_pass offscreen
if [ "$xvfb" -eq 1 ] && command -v xvfb-run >/dev/null 2>&1; then
  BENCH_WORK_DIR="$work" xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inner xcb --runs "$runs"
fi
