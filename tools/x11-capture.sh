# Shared by the screenshot scripts: a scratch folder ($work), a virtual X display, waiting for
# a program's window, and a PNG of that window and of the whole screen. Sourcing it sets a
# trap that, on exit, ends the program started as $program_pid and Xvfb, and removes $work.

for tool in Xvfb xwd xwininfo xwdtopnm pnmtopng pamcut; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run bash tools/setup.sh --tests" >&2; exit 1; }
done
xvfb_pid=""
program_pid=""
window=""
work=$(mktemp -d)
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb with a screen of the given size on a free display number (Xvfb picks it and
# reports it) and exports DISPLAY for Qt's xcb platform.
start_xvfb() {
  local size=${1:-1280x1024}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
}

# Waits, up to tries tenths of a second, until the window whose WM_CLASS names class is
# mapped and, when a file is given, that file is not empty; sets $window, or fails with the
# program's log.
wait_for_window() {
  local class=$1 tries=$2 file=${3:-}
  window=""
  for _ in $(seq "$tries"); do
    # awk stops at the first match; xwininfo may then die of a broken pipe (a long tree, under
    # a window manager), which is no failure here.
    window=$(xwininfo -root -tree 2>/dev/null |
      awk -v class="(\"$class\" " 'index($0, class) && /[0-9]+x[0-9]+\+/ { print $1; exit }' ||
      true)
    if [ -n "$window" ] && xwininfo -id "$window" | grep -q "IsViewable" &&
      { [ -z "$file" ] || [ -s "$file" ]; }; then
      sleep 1 # let the last paint finish
      return 0
    fi
    window=""
    sleep 0.1
  done
  echo "the window of $class did not come" >&2
  cat "$work/program.log" >&2
  exit 1
}

# Saves $window's client area as window_png and the whole screen as screen_png.
capture_window() {
  local window_png=$1 screen_png=$2
  geometry() { xwininfo -id "$window" | awk -v key="$1" '$0 ~ key { print $NF }'; }
  local left top width height
  left=$(geometry "Absolute upper-left X:")
  top=$(geometry "Absolute upper-left Y:")
  width=$(geometry "Width:")
  height=$(geometry "Height:")
  xwd -root -silent >"$work/screen.xwd"
  xwdtopnm "$work/screen.xwd" 2>/dev/null >"$work/screen.pnm"
  pnmtopng "$work/screen.pnm" >"$screen_png"
  pamcut -left "$left" -top "$top" -width "$width" -height "$height" "$work/screen.pnm" |
    pnmtopng >"$window_png"
  echo "window ${width}x${height} at ${left},${top}: $window_png, $screen_png"
}
