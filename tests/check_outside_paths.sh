#!/usr/bin/env bash
# Fails when a source, script or build file names a path outside the
# checkout: an #include of an absolute path, or a literal /tmp/, /var/tmp/,
# /root/, /home/ or /work/ path. A build that passes only where such a file
# happens to exist fails on every other machine.
#
#   check_outside_paths.sh FOLDER
#
# In a git checkout the tracked files are read; elsewhere every file below
# FOLDER, build folders aside.
set -euo pipefail
root="$(cd "$1" && pwd)"
cd "$root"

# Files that name such a path on purpose, relative to FOLDER.
exceptions='^$' # none today

code_names='\.(c|cc|cpp|cxx|h|hh|hpp|inc|ipp|cmake|sh|bash|py|qrc|in|json)$|(^|/)CMakeLists\.txt$|^\.ci/'
# A path named after the folder (a comment that says "/tmp" alone names no file).
outside='#[[:space:]]*include[[:space:]]*["<]/|(^|[^A-Za-z0-9_.~/-])/(tmp|var/tmp|root|home|work)/[A-Za-z0-9_.$-]'

if [ -e .git ] && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  list() { git ls-files -z; }
else
  list() { find . -path ./build -prune -o -type f -print0 | sed -z 's|^\./||'; }
fi

# One grep over all the files; it exits 1 when nothing matches.
found=$(list | grep -zE "$code_names" | grep -zvE "$exceptions" \
  | xargs -0r grep -nHE -- "$outside" || true)

if [ -n "$found" ]; then
  echo "These lines name a path outside the checkout; a clean machine has none of it:" >&2
  echo "$found" >&2
  echo "Bring what they need into the repository, or take them out." >&2
  exit 1
fi
echo "No tracked source, script or build file names a path outside the checkout."
