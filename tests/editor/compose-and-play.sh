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
# Weapon point, gate, hammer, spawner, hanging axe and finish: the same six items (the road is not
# an item) both times, and both runs picked up weapon 3 on the first piece.
for f in try play; do
  [ "$(field "$work/$f.json" itemsBuilt)" = 6 ] || { echo "$f built $(field "$work/$f.json" itemsBuilt) items"; exit 1; }
  [ "$(field "$work/$f.json" crowdWeapon)" = 3 ] || { echo "$f: the crowd carries weapon $(field "$work/$f.json" crowdWeapon), not 3"; exit 1; }
done
python3 - "$work/levels/Level 200.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
items = level["levelItemDatas"]
ids = [i["levelItemID"] for i in items]
# The weapon point is captured under the level's gun spawner, ahead of the other items.
assert ids == [19, 14, 39, 10, 41, 53], ids
assert items[4]["transformSaveData"]["spawnScale"] == {"x": 1.5, "y": 1.5, "z": 1.5}, items[4]
assert items[0]["transformSaveData"]["spawnPoint"]["z"] < 39.99, items[0]
left = items[1]["doorData"]["singleDoors"][0]
assert (left["doorType"], left["doorValue"], left["operatorString"]) == (2, 3.0, "x"), left
# The hammer, moved three cells to the left of the last run (+Z on a +X run), then mirrored to as
# far right of the road's middle.
points = level["pathPointsData"]["points"]
assert len(points) == 4
middle = points[2]["z"]
hammer = items[2]["transformSaveData"]["spawnPoint"]
assert abs((middle - hammer["z"]) - 3) < 0.05, (hammer, middle)
PY
echo "level 200 composed, tried and played"
