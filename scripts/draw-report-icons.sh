#!/usr/bin/env bash
# Draws the web report window's icons into resources/company/1/img/ (ICO files of 16, 32 and 48
# pixels): html-logo.ico (the trade record: a sheet with a rising line), html-news-logo.ico (a news
# sheet with text lines) and html-calendar-logo.ico (a calendar leaf). Run from the repository root
# with ImageMagick's convert.
set -euo pipefail
out=resources/company/1/img
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each icon is drawn at 48 pixels on a transparent field and scaled down.
sheet="fill #f4f6fa stroke #1f3a60 stroke-width 3 roundrectangle 8,3 40,45 4,4"
convert -size 48x48 xc:none -draw "$sheet" \
  -draw "stroke #2d8f5b stroke-width 4 line 13,36 21,26 line 21,26 28,31 line 28,31 36,15" "$work/report.png"
convert -size 48x48 xc:none -draw "$sheet" \
  -draw "fill #1f3a60 stroke none rectangle 13,10 35,16" \
  -draw "fill none stroke #55606f stroke-width 3 line 13,23 35,23 line 13,30 35,30 line 13,37 28,37" "$work/news.png"
convert -size 48x48 xc:none \
  -draw "fill #f4f6fa stroke #1f3a60 stroke-width 3 roundrectangle 5,8 43,44 4,4" \
  -draw "fill #c0392b stroke none rectangle 6,9 42,18" \
  -draw "fill #1f3a60 stroke none rectangle 14,3 18,13 rectangle 30,3 34,13" \
  -draw "fill #1f3a60 stroke none rectangle 12,24 18,30 rectangle 21,24 27,30 rectangle 30,24 36,30 rectangle 12,33 18,39 rectangle 21,33 27,39" \
  "$work/calendar.png"
for name in report:html-logo news:html-news-logo calendar:html-calendar-logo; do
  convert "$work/${name%%:*}.png" -define icon:auto-resize=48,32,16 "$out/${name#*:}.ico"
done
