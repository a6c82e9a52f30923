# Sourced by the scripts that carry out shipped plans. require_built BUILD PROGRAM... exits 2,
# naming the first program (a path under BUILD, such as programs/karvo_sweep) not built there.
require_built() {
  local build=$1
  shift
  for program in "$@"; do
    if [ ! -x "$build/$program" ]; then
      echo "$build/$program: not built (cmake --workflow --preset release)" >&2
      exit 2
    fi
  done
}
