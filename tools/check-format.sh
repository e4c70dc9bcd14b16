#!/usr/bin/env bash
# Fails when a C++ file (src/, tests/, bench/) is not as clang-format (.clang-format) writes it.
#   tools/check-format.sh          the files this branch changed against main, with the uncommitted
#                                  and new ones; every file when there is no such range (on main
#                                  itself, a clean clone, no main branch)
#   tools/check-format.sh --all    every file
# HC_FORMAT_BASE=<commit> compares against that commit instead of main. The fix for a failure:
#   clang-format -i <file>...
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if ! command -v clang-format > /dev/null; then
  echo "check-format: clang-format is not installed (tools/debian-packages.txt lists it)" >&2
  exit 1
fi

is_cpp() { [[ $1 =~ ^(src|tests|bench)/.*\.(h|cpp)$ ]]; }
files=()
mode=all
if [[ ${1:-} != --all ]] && git rev-parse --git-dir > /dev/null 2>&1; then
  base=${HC_FORMAT_BASE:-}
  if [[ -z $base ]]; then
    for ref in main origin/main; do
      if git rev-parse -q --verify "$ref^{commit}" > /dev/null; then base=$ref; break; fi
    done
  fi
  if [[ -n $base ]] && fork=$(git merge-base HEAD "$base" 2> /dev/null) && [[ $fork != $(git rev-parse HEAD) ]]; then
    mode=changed
    while IFS= read -r f; do
      if [[ -f $f ]] && is_cpp "$f"; then files+=("$f"); fi
    done < <({ git diff --name-only --diff-filter=d "$fork"; git ls-files --others --exclude-standard; } | sort -u)
  fi
fi
if [[ $mode == all ]]; then
  while IFS= read -r f; do
    if [[ -f $f ]] && is_cpp "$f"; then files+=("$f"); fi
  done < <({ git ls-files && git ls-files --others --exclude-standard; } 2> /dev/null || find src tests bench -type f)
fi
((${#files[@]})) || { echo "check-format: no C++ files to check ($mode)"; exit 0; }

bad=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" > /dev/null 2>&1; then bad+=("$f"); fi
done
if ((${#bad[@]})); then
  echo "check-format: ${#bad[@]} of ${#files[@]} files ($mode) are not formatted; run: clang-format -i ${bad[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files ($mode) formatted"
