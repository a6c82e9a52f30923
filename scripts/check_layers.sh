#!/usr/bin/env bash
# Checks that no file includes a header of a folder above its own. The folders, from the bottom:
#   core, then records and front side by side on it, then random, problem and archive side by
#   side, then engine; results stands on core and front, plan on core alone; then driver, sweep,
#   report and study side by side; then programs.
# tests/<folder> may include what <folder> may, and the shared test helpers. Prints every
# include that points up and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core]="core"
  [records]="core records"
  [front]="core front"
  [random]="core records random"
  [problem]="core records problem"
  [archive]="core records archive"
  [engine]="core records random problem archive engine"
  [results]="core front results"
  [plan]="core plan"
  [driver]="core records front random problem archive engine results plan driver"
  [sweep]="core records front random problem archive engine results plan sweep"
  [report]="core records front problem results report"
  [study]="core records front problem results plan study"
  [programs]="core records front random problem archive engine results plan driver sweep report study programs"
)

status=0
check_folder() {
  local folder=$1 layers=$2
  local file line target
  while IFS= read -r file; do
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%/*}
      case " $layers tests " in
        *" $target "*) ;;
        *)
          echo "$file: includes \"${line#*\"} from a folder above its own (allowed: $layers)"
          status=1
          ;;
      esac
    done < <(grep -h '^#include "' "$file" || true)
  done < <(find "$folder" -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \))
}

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] && check_folder "$folder" "${allowed[$folder]}"
  [ -d "tests/$folder" ] && check_folder "tests/$folder" "${allowed[$folder]}"
done
if [ "$status" -eq 0 ]; then echo "layers: no include points up"; fi
exit "$status"
