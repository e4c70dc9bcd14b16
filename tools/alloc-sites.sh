#!/usr/bin/env bash
# Turns the call stacks that HC_TRACE_ALLOCATIONS=1 writes (see src/app/lib/AllocationCounter.h)
# into a count of allocations per call site, most frequent first.
# Usage: HC_TRACE_ALLOCATIONS=1 build/release/src/app/headcount --bench peak --json 2>trace.txt
#        tools/alloc-sites.sh build/release/src/app/headcount trace.txt [DEPTH]
set -euo pipefail
exe=$1
trace=$2
depth=${3:-8}
python3 - "$exe" "$trace" "$depth" <<'PY'
import collections, re, subprocess, sys
exe, trace, depth = sys.argv[1], sys.argv[2], int(sys.argv[3])
stacks, cur, frame = [], None, None
for line in open(trace, errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("== frame "):
        frame = int(line.split()[2])
    elif line == "== allocation":
        cur = {"frame": frame, "pcs": []}
        stacks.append(cur)
    elif cur is not None:
        m = re.search(r"\(\+?(0x[0-9a-f]+)\)|\(([^)+]*)\+(0x[0-9a-f]+)\)", line)
        if line.startswith(exe) or exe.split("/")[-1] in line.split("(")[0]:
            m2 = re.search(r"\[(0x[0-9a-f]+)\]", line)
            off = re.search(r"\(\+(0x[0-9a-f]+)\)", line)
            if off:
                cur["pcs"].append(hex(int(off.group(1), 16) - 1))
            else:
                cur["pcs"].append(line)
pcs = sorted({p for s in stacks for p in s["pcs"] if p.startswith("0x")})
names = {}
if pcs:
    # -a marks where each address starts; -i lists the functions inlined at it, innermost first.
    out = subprocess.run(["addr2line", "-a", "-f", "-C", "-i", "-e", exe] + pcs, capture_output=True, text=True).stdout.split("\n")
    cur, chain, i = None, [], 0
    while i < len(out):
        line = out[i]
        if re.fullmatch(r"0x[0-9a-f]+", line):
            if cur is not None:
                names[cur] = chain
            cur, chain, i = hex(int(line, 16)), [], i + 1
            continue
        if cur is not None and i + 1 < len(out):
            fn = re.sub(r"\(.*", "", line)
            chain.append(f"{fn} {out[i + 1].split('/')[-1]}")
        i += 2
    if cur is not None:
        names[cur] = chain
sites = collections.Counter()
frames = collections.defaultdict(list)
skip = ("CountedAlloc", "TraceOne", "operator new", "backtrace", "AllocationCounter.cpp", "new_allocator.h", "std_function.h", "unique_ptr.h")
for s in stacks:
    chain = [n for p in s["pcs"] for n in names.get(p, [p])]
    chain = [c for c in chain if not any(k in c for k in skip)]
    # Library frames (std::, the JSON library) above the first game frame shrink to the one that
    # names the container or type; the game's own frames follow.
    first = next((i for i, c in enumerate(chain) if c.startswith("hc::")), len(chain))
    chain = ([chain[first - 1][:160]] if first > 0 else []) + chain[first:]
    chain = chain[:depth]
    key = "\n    ".join(chain)
    sites[key] += 1
    frames[key].append(s["frame"])
print(f"{len(stacks)} allocations")
for key, n in sites.most_common():
    f = frames[key]
    print(f"{n} (frames {min(f)}-{max(f)}):\n    {key}")
PY
