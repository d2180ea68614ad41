#!/usr/bin/env bash
# Checks the layering of the subsystem libraries: each folder's CMakeLists
# names the libraries it builds on (zy_subsystem(name zy_a zy_b ...)); a
# source may include headers of its own folder and of those libraries (and
# of what they build on), never of a library above it. A library with
# sources also names no library it does not use. Prints each fault and
# exits 1 when there is one. Usage: tools/check-layers.sh [root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

subsystems=(platform base script assets scene render sim ui audio net server ai app)
declare -A direct=()

for s in "${subsystems[@]}"; do
  line=$(grep -ho 'zy_subsystem([^)]*)' "$s/CMakeLists.txt" 2>/dev/null || true)
  deps=$(echo "$line" | grep -o 'zy_[a-z]*' | sed 's/^zy_//' | grep -vx 'subsystem' || true)
  direct[$s]=$(echo "$deps" | grep -vx "$s" | tr '\n' ' ')
done
# The application sits on top: it may use every library.
direct[app]="${subsystems[*]}"

# Everything a library builds on, directly or through another.
declare -A below=()
closure() {
  local s="$1" seen=" $1 " queue=(${direct[$1]}) d
  while [ ${#queue[@]} -gt 0 ]; do
    d="${queue[0]}"; queue=("${queue[@]:1}")
    case "$seen" in *" $d "*) continue ;; esac
    seen+="$d "
    queue+=(${direct[$d]:-})
  done
  below[$s]="$seen"
}
for s in "${subsystems[@]}"; do closure "$s"; done

faults=0
for s in "${subsystems[@]}"; do
  # A library that builds on itself through others is a cycle.
  for d in ${direct[$s]}; do
    case "${below[$d]:-}" in *" $s "*)
      if [ "$d" != "$s" ]; then
        echo "cycle: $s builds on $d, which builds on $s"; faults=$((faults + 1))
      fi ;;
    esac
  done
  [ -d "$s" ] || continue
  used=" "
  while IFS=: read -r file _ include; do
    target=${include#*\"}
    target=${target%%/*}
    used+="$target "
    case " ${subsystems[*]} " in *" $target "*) ;; *) continue ;; esac
    case "${below[$s]}" in
      *" $target "*) ;;
      *) echo "upward include: $file includes $target/ (not below $s)"; faults=$((faults + 1)) ;;
    esac
  done < <(grep -rnE '^#include "[a-z_]+/' "$s" --include='*.cpp' --include='*.hpp' || true)
  # Unused link dependencies, for libraries that have sources (the app links
  # everything, and an empty library only reserves its place).
  if [ "$s" != app ] && [ -n "$(find "$s" -name '*.cpp' -print -quit)" ]; then
    for d in ${direct[$s]}; do
      case "$used" in *" $d "*) ;; *)
        # Used through a library it builds on counts as used.
        through=0
        for u in $used; do
          case "${below[$u]:-}" in *" $d "*) [ "$u" != "$s" ] && through=1 ;; esac
        done
        if [ "$through" -eq 0 ]; then
          echo "unused link dependency: $s names zy_$d but includes nothing of it"
          faults=$((faults + 1))
        fi ;;
      esac
    done
  fi
done

if [ "$faults" -gt 0 ]; then
  echo "layer check: $faults fault(s)"
  exit 1
fi
echo "layer check: ${#subsystems[@]} libraries, no upward include"
