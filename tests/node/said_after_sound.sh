#!/usr/bin/env bash
# What the node build says after the sound libraries' quiet start still
# reaches stderr (emscripten under node keeps no spare descriptor for it).
#   said_after_sound.sh NODE_GAME DATA_DIR
set -euo pipefail
node_game=$1 data=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
said=$(node "$node_game" --headless --home "$home" --data "$data" --frames 5 --shot 3 "$home/no/such/folder/shot.png" 2>&1) ||
  status=$?
if [[ $status -ne 1 || "$said" != *"cannot write the shot"* ]]; then
  echo "the unwritable shot went unsaid (exit $status): $said"; exit 1
fi
echo "said: $said"
