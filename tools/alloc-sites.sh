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
    out = subprocess.run(["addr2line", "-f", "-C", "-i", "-e", exe] + pcs, capture_output=True, text=True).stdout
    # With -i a pc can give several (function, file) pairs; take the first pair for each pc by
    # re-running per pc would be slow, so ask without inlines for the names.
    out = subprocess.run(["addr2line", "-f", "-C", "-e", exe] + pcs, capture_output=True, text=True).stdout.split("\n")
    for i, p in enumerate(pcs):
        fn, loc = out[2 * i], out[2 * i + 1]
        fn = re.sub(r"\(.*", "", fn)
        names[p] = f"{fn} {loc.split('/')[-1]}"
sites = collections.Counter()
frames = collections.defaultdict(list)
skip = ("CountedAlloc", "TraceOne", "operator new", "backtrace", "AllocationCounter.cpp", "new_allocator.h", "std_function.h", "unique_ptr.h")
for s in stacks:
    chain = [names.get(p, p) for p in s["pcs"]]
    chain = [c for c in chain if not any(k in c for k in skip)][:depth]
    key = "\n    ".join(chain)
    sites[key] += 1
    frames[key].append(s["frame"])
print(f"{len(stacks)} allocations")
for key, n in sites.most_common():
    f = frames[key]
    print(f"{n} (frames {min(f)}-{max(f)}):\n    {key}")
PY
