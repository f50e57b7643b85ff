#!/usr/bin/env bash
# Shows the full-screen hint of the running terminal under Xvfb and keeps pictures of the screen and
# of the hint's own window: scripts/show-fullscreen-hint.sh <display number> <folder for pictures>.
# Needs a built tree, Xvfb, xdotool and xwd, and the broker's default ports free. Three pictures: the
# root window read back (xwd -root), the hint's own window, and the server's screen memory (Xvfb's
# -fbdir file), which is what a display shows. The root read-back shows the hint black while the
# screen memory and the hint's window show it painted: the black is an artefact of reading the root
# window back, not of the program's painting.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
display=":${1:?display number}"
out=$(mkdir -p "${2:?folder for pictures}" && cd "$2" && pwd)
run=$(mktemp -d)
cp -r "${PXR9_BUILD_DIR:-$top/build}/bin/." "$run"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$run"' EXIT
mkdir -p "$run/fb"
Xvfb "$display" -screen 0 1280x800x24 -fbdir "$run/fb" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
cd "$run"
./pxr9-sim >sim.log 2>&1 &
pids+=($!)
sleep 2
export DISPLAY="$display" QTWEBENGINE_DISABLE_SANDBOX=1
./PXR9 "qkpxr9://rgs?login_name=80001&pwd=123456&account_type=0" >pxr9.log 2>&1 &
pids+=($!)
grab() { xwd -display "$display" "$@" | "$top/scripts/xwd-to-png.py" "$out/$name.png"; }
sleep 15                                                   # the login window
xdotool mousemove 500 370 click 1 && sleep 0.5
xdotool type --delay 100 123456 && xdotool key Return && sleep 15
xdotool mousemove 411 590 click 1 && sleep 10              # accepts the disclaimer
xdotool mousemove 232 53 click 1 && sleep 4                # the full-screen button of the tool bar
name=screen grab -root
hint=$(xwininfo -display "$display" -root -children | awk '/"提示"/ { print $1 }')
if [ -n "$hint" ]; then
  name=hint-window grab -id "$hint"
fi
"$top/scripts/xwd-to-png.py" "$out/screen-memory.png" < "$run/fb/Xvfb_screen0"
echo "pictures in $out: screen.png, hint-window.png, screen-memory.png"
