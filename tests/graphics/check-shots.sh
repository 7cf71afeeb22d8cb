#!/bin/sh
# A standard BMP reader (ImageMagick) accepts the screenshots and finds the corner pixels where they were
# drawn: red in the top-left corner, green in the bottom-right one, blue elsewhere.
set -e
for f in "$@"; do
  identify "$f" >/dev/null
  w=$(identify -format %w "$f")
  h=$(identify -format %h "$f")
  got=$(convert "$f" -format "%[pixel:p{0,0}] %[pixel:p{$((w - 1)),$((h - 1))}] %[pixel:p{$((w / 2)),$((h / 2))}]" info:)
  want="srgb(255,0,0) srgb(0,255,0) srgb(0,0,255)"
  if [ "$got" != "$want" ]; then
    echo "$f: corners $got, wanted $want" >&2
    exit 1
  fi
done
