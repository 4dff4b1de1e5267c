#!/usr/bin/env bash
# One copy of the node build a user folder: a second copy started on the
# folder another holds says so and exits 1; a lock left by a copy that is
# gone is taken over.
#   one_copy.sh NODE_GAME DATA_DIR
set -euo pipefail
node_game=$1 data=$2
home=$(mktemp -d)
first=
trap '[[ -n "$first" ]] && kill "$first" 2>/dev/null; rm -rf "$home"' EXIT

# The first copy runs on (no script, no frame limit) until it is stopped.
node "$node_game" --headless --home "$home" --data "$data" > "$home/first.log" 2>&1 &
first=$!
for _ in $(seq 100); do
  [[ -e "$home/dravlens.lock" ]] && break
  kill -0 "$first" 2>/dev/null || { echo "the first copy ended:"; cat "$home/first.log"; exit 1; }
  sleep 0.1
done
[[ -e "$home/dravlens.lock" ]] || { echo "the first copy made no lock file"; exit 1; }

status=0
said=$(node "$node_game" --headless --home "$home" --data "$data" --frames 1 2>&1) || status=$?
if [[ $status -ne 1 || "$said" != *"already running"* ]]; then
  echo "a second copy on the same folder ran (exit $status): $said"; exit 1
fi
kill "$first"
wait "$first" 2>/dev/null || true
first=

# A lock whose holder is gone (this shell's finished child) is stale.
sleep 0 & gone=$!
wait "$gone"
echo -n "$gone" > "$home/dravlens.lock"
status=0
said=$(node "$node_game" --headless --home "$home" --data "$data" --frames 1 2>&1) || status=$?
[[ $status -eq 0 ]] || { echo "a stale lock stopped the game (exit $status): $said"; exit 1; }
[[ ! -e "$home/dravlens.lock" ]] || { echo "the game left its lock behind"; exit 1; }
echo "one copy a user folder"
