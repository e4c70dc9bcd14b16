#!/usr/bin/env bash
# The level editor driven by a script composes level 200, saves it into a levels folder and tries
# it (the try-out plays it); the game then plays the same level from that folder.
# Usage: compose-and-play.sh HEADCOUNT
set -euo pipefail
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d[sys.argv[2]])" "$1" "$2"; }

"$game" --editor --headless --bot --until-end --json --quiet --script "$here/compose-level-200.jsonl" \
  --levels-dir "$work/levels" --data-dir "$work/editor-data" > "$work/try.json"
test -f "$work/levels/Level 200.json" || { echo "the editor saved no Level 200.json"; exit 1; }
"$game" --levels-dir "$work/levels" --data-dir "$work/game-data" --level 200 --headless --bot --until-end --json \
  --quiet > "$work/play.json"
for f in try play; do
  [ "$(field "$work/$f.json" levelId)" = 200 ] || { echo "$f: played level $(field "$work/$f.json" levelId), not 200"; exit 1; }
  [ "$(field "$work/$f.json" result)" != running ] || { echo "$f: the run did not end"; exit 1; }
done
# Road, gate, hammer, spawner and finish: the same four items (the road is not an item) both times.
[ "$(field "$work/try.json" itemsBuilt)" = 4 ] || { echo "try-out built $(field "$work/try.json" itemsBuilt) items"; exit 1; }
[ "$(field "$work/play.json" itemsBuilt)" = 4 ] || { echo "game built $(field "$work/play.json" itemsBuilt) items"; exit 1; }
python3 - "$work/levels/Level 200.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
ids = [i["levelItemID"] for i in level["levelItemDatas"]]
assert ids == [14, 39, 10, 53], ids
left = level["levelItemDatas"][0]["doorData"]["singleDoors"][0]
assert (left["doorType"], left["doorValue"], left["operatorString"]) == (2, 3.0, "x"), left
assert len(level["pathPointsData"]["points"]) == 4
PY
echo "level 200 composed, tried and played"
