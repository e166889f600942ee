# Sourced with a folder: outside a desktop session there is no runtime
# folder (XDG_RUNTIME_DIR), so this private one stands in. The app's push
# socket and its key live there, and the stand-in backend looks for them
# there, so both must be started with the same one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$1"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
