# Sourced by scripts/test: a virtual X server for the tests labelled x11.
#   xvfb_start  starts Xvfb on a display it picks itself (-displayfd), for local
#               connections only, and exports DISPLAY and VELLUMBRA_X11_REQUIRED
#               (the x11 tests then fail instead of skipping without a display);
#   xvfb_stop   ends that server by its pid.
# XVFB_LOG names a file for the server's messages (default: none kept).

xvfb_start() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "xvfb: Xvfb is not installed (scripts/setup installs it)" >&2
    return 1
  fi
  local dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  # The server writes its display number to descriptor 3 once it takes connections.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
    3>"$dir/display" 2>"${XVFB_LOG:-/dev/null}" &
  XVFB_PID=$!
  read -r -t 30 number <"$dir/display" || true
  rm -rf "$dir"
  if [ -z "$number" ]; then
    echo "xvfb: the virtual X server did not start" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number" VELLUMBRA_X11_REQUIRED=1
  echo "xvfb: display $DISPLAY (pid $XVFB_PID)"
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}
