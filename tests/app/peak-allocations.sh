#!/usr/bin/env bash
# The peak fight (`--bench peak`) allocates nothing on the heap in any frame after its first 5 s.
# Every allocation of those frames is traced (HC_TRACE_ALLOCATIONS) and sorted by call site; the
# test fails on any site and names it with its call stack (those in the physics world are marked).
# Usage: peak-allocations.sh HEADCOUNT [SOLDIERS]
set -euo pipefail
game=$1
soldiers=${2:-2000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

HC_TRACE_ALLOCATIONS=1 "$game" --bench peak --soldiers "$soldiers" --json > "$work/peak.json" 2> "$work/trace.txt"
"$root/tools/alloc-sites.sh" "$game" "$work/trace.txt" 40 > "$work/sites.txt"
python3 - "$work/peak.json" "$work/sites.txt" "$root/src" <<'PY'
import json, os, sys
peak = json.load(open(sys.argv[1]))
# Our own source files (name -> folder): a frame in one of them is the game's or the engine's.
ours = {f: os.path.relpath(d, sys.argv[3]) for d, _, files in os.walk(sys.argv[3]) for f in files}
if peak.get("allocsPerFrame") is None:
    print("this build does not count allocations")
    sys.exit(1)
# Sites as alloc-sites.sh writes them: "N (frames A-B):" and the call chain below, innermost first.
sites, cur = [], None
for line in open(sys.argv[2]):
    line = line.rstrip("\n")
    if line and not line.startswith(" ") and "(frames" in line:
        cur = {"head": line, "chain": []}
        sites.append(cur)
    elif cur is not None and line.startswith("    "):
        cur["chain"].append(line.strip())

def innermost_game_frame(chain):
    # The first frame in our own sources, past the large-page helper the pools take room from.
    for f in chain:
        where = f.split(" (")[0].split()[-1].split(":")[0] if " " in f else ""
        if where in ours and where != "LargePages.cpp":
            return f, where
    return "", ""

def in_physics(site):
    frame, where = innermost_game_frame(site["chain"])
    return ours.get(where) == "platform/physics" or where.startswith("Physics.")

physics = [s for s in sites if in_physics(s)]
count = lambda group: sum(int(s["head"].split()[0]) for s in group)
print(f"{peak['soldiers']} soldiers: {peak['framesWithAllocs']} frames after 5 s allocated "
      f"(last {peak['lastAllocFrame']}); {count(sites)} allocations, {count(physics)} in the physics world")
for s in sites:
    print(("physics: " if s in physics else "") + s["head"])
    for f in s["chain"][:12]:
        print("    " + f)
if sites:
    sys.exit(1)
PY
