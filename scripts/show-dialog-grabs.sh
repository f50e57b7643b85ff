#!/usr/bin/env bash
# Opens the system settings dialog of the running terminal under Xvfb with openbox and keeps four
# pictures: scripts/show-dialog-grabs.sh <display number> <folder for pictures>. Needs a built tree,
# Xvfb, openbox, xdotool and ImageMagick's import, and the broker's default ports free. The pictures:
# the main frame's own window (frame.png), the dialog's own window (dialog.png), the root window read
# back (screen.png) and the server's screen memory (Xvfb's -fbdir file, screen-memory.png), which is
# what a display shows. The frame's picture shows the dialog's place black while the three others show
# the dialog painted: X keeps no pixels of the part of a window that another window covers, so the
# black is an artefact of grabbing the frame, not of the program's painting.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
display=":${1:?display number}"
out=$(mkdir -p "${2:?folder for pictures}" && cd "$2" && pwd)
run=$(mktemp -d)
cp -r "${PXR9_BUILD_DIR:-$top/build}/bin/." "$run"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$run"' EXIT
mkdir -p "$run/fb"
Xvfb "$display" -screen 0 1600x1000x24 -fbdir "$run/fb" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY="$display" QTWEBENGINE_DISABLE_SANDBOX=1
openbox >/dev/null 2>&1 &
pids+=($!)
cd "$run"
./pxr9-sim >sim.log 2>&1 &
pids+=($!)
sleep 2
./PXR9 "qkpxr9://rgs?login_name=80001&pwd=123456&account_type=0" >pxr9.log 2>&1 &
pids+=($!)
sleep 12                                                   # the login window
xdotool mousemove 800 520 click 1 && sleep 0.5             # the password field
xdotool type --delay 60 123456 && xdotool key Return && sleep 8
xdotool key Return && sleep 6                              # accepts the disclaimer
xdotool mousemove 250 16 click 1 && sleep 1                # the System menu
xdotool mousemove 280 118 click 1 && sleep 3               # its system settings item
grab() { import -silent -window "$1" "$out/$2.png"; }
frame=$(xdotool search --onlyvisible --name '^PXR9' | head -1)
dialog=$(xdotool search --onlyvisible --name '^系统设置$' | head -1)
grab "$frame" frame
grab "$dialog" dialog
grab root screen
"$top/scripts/xwd-to-png.py" "$out/screen-memory.png" < "$run/fb/Xvfb_screen0"
echo "pictures in $out: frame.png, dialog.png, screen.png, screen-memory.png"
