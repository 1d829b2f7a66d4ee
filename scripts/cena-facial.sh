#!/usr/bin/env bash
# Builds the face demo's scene: a folder of 640 × 480 frames, one a second, in name order: ten
# empty frames, then each photo given for ten frames. Usage: cena-facial.sh <folder> <photo>...
set -euo pipefail
pasta=$1
shift
rm -rf "$pasta" && mkdir -p "$pasta"
n=0
# The frame's name in QUADRO. Set here, not printed for a command substitution: that runs in a
# subshell, whose count would be lost, and every frame would be written over the first.
proximo() { printf -v QUADRO '%s/%04d.jpg' "$pasta" "$n"; n=$((n + 1)); }
for _ in $(seq 10); do proximo; convert -size 640x480 xc:gray60 "$QUADRO"; done
for f in "$@"; do
  [ -f "$f" ] || continue
  proximo
  primeiro=$QUADRO
  convert "$f" -resize 640x480 -background gray60 -gravity center -extent 640x480 "$primeiro"
  for _ in $(seq 9); do proximo; cp "$primeiro" "$QUADRO"; done
done
