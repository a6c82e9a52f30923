#!/usr/bin/env bash
# Checks that README.md shows the package list of scripts/packages.txt: its indented block that
# starts with "    build:" holds the list's lines, in order, each indented by four spaces.
# Prints the first difference in one line and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t listed < <(grep -v -e '^#' -e '^[[:space:]]*$' scripts/packages.txt)
start=$(grep -n -m1 '^    build:' README.md | cut -d: -f1) || {
  echo "README.md: no package block (a line starting with '    build:')" >&2
  exit 1
}
mapfile -t shown < <(tail -n "+$start" README.md | sed -n '/^    /!q; s/^    //p')

for ((i = 0; i < ${#listed[@]} || i < ${#shown[@]}; i++)); do
  if [[ ${listed[i]-} != "${shown[i]-}" ]]; then
    echo "README.md:$((start + i)): the package block shows '${shown[i]-}' where" \
      "scripts/packages.txt has '${listed[i]-}'" >&2
    exit 1
  fi
done
