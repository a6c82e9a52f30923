#!/usr/bin/env bash
# Checks that every writable static of the project's objects (every variable at namespace scope
# and every static of a function, in .data or .bss) is a process-wide state that
# reset_process_state() puts back, a ProcessWide<Record> (core/process_state.hpp), or a static
# const computed once. Prints each other one with its source file and exits 1 if there is one.
#
#   scripts/check_process_state.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
folders="core records random problem archive engine results plan driver sweep report study programs
  tools"

status=0
checked=0
for folder in $folders; do
  for object in "$build/$folder"/CMakeFiles/*.dir/*.o; do
    [ -e "$object" ] || continue
    source="$folder/$(basename "$object" .o)"
    checked=$((checked + 1))
    # "<address> <flags> <section>\t<size> <name>": the objects of the writable sections.
    while IFS=$'\t' read -r head tail; do
      section=${head##* }
      name=${tail#* }
      case $section in .data.rel.ro*) continue ;; .data* | .bss* | .tdata* | .tbss*) ;; *) continue ;; esac
      [[ $name == karvo::* ]] || continue
      [ "$source" = core/process_state.cpp ] && continue  # the states' own registry
      variable=${name##*::}
      if grep -Eq "ProcessWide<.*>[[:space:]]+$variable\b|static const [^;]*\b$variable\b" \
        "$source"; then
        continue
      fi
      echo "$source: '$name' is a writable static that reset_process_state() does not put back:" \
        "define it as a ProcessWide (core/process_state.hpp), or static const if it never changes"
      status=1
    done < <(objdump -t -C "$object" | grep -E '^[0-9a-f]+ .{6}O ')
  done
done
if [ "$checked" -eq 0 ]; then
  echo "$build: no objects of the project's folders (build it first)"
  exit 1
fi
if [ "$status" -eq 0 ]; then echo "process state: every writable static of $checked objects is reset"; fi
exit "$status"
