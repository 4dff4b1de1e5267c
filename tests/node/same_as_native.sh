#!/usr/bin/env bash
# The node build plays a script as the native game does: the same pictures,
# state and terrain reports and mixed sound, byte for byte.
#   same_as_native.sh NATIVE_GAME NODE_GAME DATA_DIR SCRIPT
set -euo pipefail
native=$1 node_game=$2 data=$3 script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each side in a home of its own, the script and its outputs in it.
play() {
  local side=$1
  shift
  mkdir -p "$work/$side"
  cp "$script" "$work/$side/play.txt"
  if ! "$@" --headless --home "$work/$side" --data "$data" --battle 1 --script "$work/$side/play.txt" \
      --audio "$work/$side/sound.wav" > "$work/$side.log" 2>&1; then
    echo "the $side game failed:"; cat "$work/$side.log"; exit 1
  fi
}
play native "$native"
play node node "$node_game"

# Every file the script names, and the sound.
outputs=(sound.wav $(sed -n 's/^[0-9]* \(shot\|state\|terrain\) \(.*\)$/\2/p' "$script"))
failed=0
for name in "${outputs[@]}"; do
  if [[ ! -s "$work/native/$name" ]]; then
    echo "the native game wrote no $name"; failed=1
  elif ! cmp -s "$work/native/$name" "$work/node/$name"; then
    echo "$name differs between the native game and node"; failed=1
  fi
done
[[ $failed -eq 0 ]] && echo "${#outputs[@]} files the same from both"
exit $failed
