#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a bounded time on its seed corpus.
# Usage: tools/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 60 s each, every target; also
# HC_FUZZ_SECONDS). New inputs that add coverage go to build/fuzz/corpus/<target>/ (the seeds in
# fuzz/corpus/ are only read); a crashing input is kept in build/fuzz/findings/ and fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${HC_FUZZ_SECONDS:-60}
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
"$root/tools/setup.sh" fuzz
mapfile -t targets < <(sed -n 's/^set(HC_FUZZ_TARGETS \(.*\))$/\1/p' "$root/fuzz/CMakeLists.txt" | tr ' ' '\n')
if (($#)); then targets=("$@"); fi
out="$root/build/fuzz"
mkdir -p "$out/findings"
failed=0
printf '%-20s %8s %14s %10s %s\n' target seconds executions "exec/s" result
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  log="$out/fuzz_$t.log"
  rc=0
  "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" "$root/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  result=ok
  if ((rc != 0)); then
    result="FINDING (see $log and $out/findings/)"
    failed=1
  fi
  printf '%-20s %8s %14s %10s %s\n' "$t" "$seconds" "${execs:-?}" "${rate:-?}" "$result"
done
exit $failed
