#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks it as a desktop would see it: the executable,
# the menu entry, the icon and the data, and that the installed game plays from its own data.
#   tools/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/headcount share/applications/headcount.desktop share/icons/hicolor/scalable/apps/headcount.svg \
  "share/headcount/data/GameData/Levels/Level 1.json" share/headcount/data/remote_settings.json; do
  [ -e "$prefix/$f" ] || { echo "check-install: $f was not installed" >&2; exit 1; }
done
grep -q '^Exec=headcount$' "$prefix/share/applications/headcount.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/headcount.desktop"; fi

items() { sed -n 's/.*"itemsBuilt":\([0-9]*\).*/\1/p'; }
run() { (cd "$prefix" && env -u HC_SOURCE_DIR "$@" --headless --frames 20 --json --quiet --data-dir "$prefix/save-$RANDOM"); }
# The installed copy of level 1 is swapped for level 2: an installed game that reads its own data
# builds level 2's items when asked for level 1.
cp "$prefix/share/headcount/data/GameData/Levels/Level 2.json" "$prefix/share/headcount/data/GameData/Levels/Level 1.json"
installed=$(run "$prefix/bin/headcount" --level 1 | items)
level1=$(run "$build/src/app/headcount" --level 1 | items)
level2=$(run "$build/src/app/headcount" --level 2 | items)
if [ -z "$installed" ] || [ "$level1" = "$level2" ] || [ "$installed" != "$level2" ]; then
  echo "check-install: the installed game built $installed items for level 1 (source: level 1 $level1, level 2 $level2)" >&2
  exit 1
fi
echo "check-install: installed to a scratch prefix; the installed game plays from its own data"
