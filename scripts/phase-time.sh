# Sourced by the CI scripts: `timed_phase NAME command...` runs the command and prints one line
# "ci-phase NAME: W s wall, U s user, S s sys" (the command's processes and all they waited for),
# which scripts/ci-cost.sh adds up per phase.
timed_phase() {
  local name=$1
  shift
  local TIMEFORMAT="ci-phase $name: %R s wall, %U s user, %S s sys"
  time "$@"
}
