#!/usr/bin/env bash
# What CI costs: clones the committed tree fresh, runs .ci/run as CI does (CI=true) pinned to two
# cores (VELMORA_CI_CPUS, default 0,1) with ccache off, and prints the wall time, the CPU-minutes of
# each phase (fuzz build, fuzz runs, check build, tests) and the ten costliest compile units and
# tests. The clone is removed afterwards unless VELMORA_CI_COST_KEEP=1.
#   bash scripts/ci-cost.sh            # the committed HEAD of this checkout
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
cpus=${VELMORA_CI_CPUS:-0,1}
work=$(mktemp -d "${TMPDIR:-/tmp}/ci-cost.XXXXXX")
git clone -q "$src" "$work/tree" || exit 2
echo "ci-cost: $(git -C "$work/tree" log -1 --format='%h %s' | cut -c1-80)"
echo "ci-cost: cores $cpus of $(nproc --all), clone in $work/tree"
log=$work/ci.log
TIMEFORMAT="ci-phase total: %R s wall, %U s user, %S s sys"
{ time (cd "$work/tree" && CI=true CCACHE_DISABLE=1 taskset -c "$cpus" bash .ci/run </dev/null); } >"$log" 2>&1
rc=$?
# The closing lines of the run, then the figures.
tail -n 4 "$log" | grep -v '^ci-phase' || true
echo "ci-cost: .ci/run exited $rc; full log $log"
python3 - "$log" "$work/tree" <<'PY'
import re, sys, os
log, tree = sys.argv[1], sys.argv[2]
text = open(log, errors="replace").read()
print("\n%-12s %9s %12s" % ("phase", "wall min", "CPU min"))
for name, wall, user, sys_ in re.findall(r"ci-phase (\S+): ([\d.]+) s wall, ([\d.]+) s user, ([\d.]+) s sys", text):
    print("%-12s %9.1f %12.1f" % (name, float(wall) / 60, (float(user) + float(sys_)) / 60))
def ninja_units(build):
    path = os.path.join(tree, build, ".ninja_log")
    units = {}
    if not os.path.exists(path):
        return units
    for line in open(path):
        if line.startswith("#"):
            continue
        start, end, _, out, _ = line.rstrip("\n").split("\t")
        units[out] = (int(end) - int(start)) / 1000.0
    return units
for build in ("build/fuzz", "build/check"):
    units = ninja_units(build)
    if not units:
        continue
    compiled = [u for u in units if u.endswith(".o")]
    print("\n%s: %d steps, %d compile units, %.1f unit-minutes; the ten costliest steps (s):"
          % (build, len(units), len(compiled), sum(units.values()) / 60))
    for out, secs in sorted(units.items(), key=lambda kv: -kv[1])[:10]:
        print("  %7.1f  %s" % (secs, out))
tests = re.findall(r"Test\s+#\d+: (\S+) \.+\**\s*(?:Passed|Failed|\*\*\*\w+|Not Run|Exception)\D*([\d.]+) sec", text)
if tests:
    best = {}
    for name, secs in tests:
        best[name] = best.get(name, 0.0) + float(secs)
    print("\n%d tests, %.1f test-minutes; the ten costliest (s):" % (len(best), sum(best.values()) / 60))
    for name, secs in sorted(best.items(), key=lambda kv: -kv[1])[:10]:
        print("  %7.1f  %s" % (secs, name))
PY
if [ "${VELMORA_CI_COST_KEEP:-0}" != 1 ]; then rm -rf "$work/tree"; fi
exit $rc
