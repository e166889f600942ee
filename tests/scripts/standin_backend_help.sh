#!/usr/bin/env bash
# scripts/standin-backend.sh --help prints its help and exits 0 before it sets
# up or builds anything: the package and build tools on PATH here only note
# that they were called, and fail.
#
#   standin_backend_help.sh SCRIPT
set -uo pipefail
script="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
for tool in apt-get sudo dpkg-query cmake ninja; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$fake" > "$fake/$tool"
  chmod +x "$fake/$tool"
done

status=0
for option in --help -h; do
  output="$(PATH="$fake:$PATH" bash "$script" "$option" 2>&1)"
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAIL: $option exits with $code"
    status=1
  fi
  for expected in "scripts/standin-backend.sh [--background] [--no-build]" "--no-build skips the build"; do
    case "$output" in
      *"$expected"*) ;;
      *) echo "FAIL: $option does not print \"$expected\""; status=1 ;;
    esac
  done
  if [ -s "$fake/called" ]; then
    echo "FAIL: $option set up or built first:"
    head -n 3 "$fake/called"
    rm -f "$fake/called"
    status=1
  fi
  [ "$status" -eq 0 ] || printf '%s output:\n%s\n' "$option" "$output"
done
exit "$status"
