#!/usr/bin/env bash
# Builds what is missing, starts the simulated market and HTTP servers on 127.0.0.1 and runs the
# client against them; the servers stop when the client ends. The market server announces program
# version 2, which the HTTP server offers as an update: on the first run the client offers it, and
# when it is taken the update launcher replaces the files and starts the client again (the servers
# then serve the restarted client until it ends). Headless: xvfb-run -a bash scripts/run-demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${VELMORA_DEMO_BUILD_DIR:-build/demo}
# VELMORA_DEMO_FIGURES=market-wide: both servers with figures as wide as a real market's (the 财 tab
# of the one agrees with the fundamentals of the other only when both have them). Each kind of
# figures keeps its own root: the client keeps the day's base data and caches the pages it showed,
# which the other kind's servers would contradict.
figures=()
case ${VELMORA_DEMO_FIGURES:-normal} in
  normal) root=${VELMORA_DEMO_ROOT:-build/demo-root} ;;
  market-wide) figures=(--market-wide-figures) root=${VELMORA_DEMO_ROOT:-build/demo-root-wide} ;;
  *) echo "VELMORA_DEMO_FIGURES: normal or market-wide, not ${VELMORA_DEMO_FIGURES}" >&2; exit 2 ;;
esac
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=OFF >/dev/null
fi
# A tree built since the last change of any file needs no build (a build that finds nothing to do
# still spends seconds scanning the Qt sources). The stamp holds the time the last good build began.
programs=(velmora pellion velmora-sim velmora-httpsim)
stamp=$build/demo-built.stamp
built_since_last_change() {
  local p
  [ -f "$stamp" ] || return 1
  for p in "${programs[@]}"; do [ -x "$build/bin/$p" ] || return 1; done
  [ -z "$(find . -path ./.git -prune -o -path ./build -prune -o -path "./${build#./}" -prune -o -path "./${root#./}" -prune \
    -o -type f -newer "$stamp" -print -quit)" ]
}
if ! built_since_last_change; then
  touch "$stamp.new"
  cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}"
  mv "$stamp.new" "$stamp"
fi

mkdir -p "$root/System" "$root/web"
# The installation's shipped indicator parameters.
[ -f "$root/System/techparam.cfg" ] || cp "$build/bin/System/techparam.cfg" "$root/System/"
source scripts/sim-servers.sh
trap stop_sim_servers EXIT
start_sim_server velmora-sim 27501 "$root/velmora-sim.log" \
  "$build/bin/velmora-sim" --port 27501 --newest-version 2 "${figures[@]}" || exit 1
echo "The HTTP simulator listens and writes the sample files (progress in $root/velmora-httpsim.log) ..."
start_sim_server velmora-httpsim 27580 "$root/velmora-httpsim.log" \
  "$build/bin/velmora-httpsim" --sample-info "${figures[@]}" "$root/web" 27580 || exit 1
# Its progress, until the files are all written (the client starts meanwhile).
show_sim_progress "${sim_pids[-1]}" "$root/velmora-httpsim.log" &
# The add-ons of the home page run only with the publisher's signature: the HTTP test server signs
# them with a fresh key each start and writes its public half, which the client reads from here.
cp "$root/web/AddOnPublisher.pem" "$root/System/AddOnPublisher.pem"
# The update: the publisher's key that the HTTP server signs with, and the launcher in the program folder.
cp "$root/web/UpdatePublisher.pem" "$root/System/UpdatePublisher.pem"
ln -sfn "$(realpath "$build/bin/pellion")" "$root/pellion"
# The client's single-instance lock lives here, where this script can read the running client's id.
mkdir -p "$root/tmp"
export TMPDIR="$(realpath "$root/tmp")"
"$build/bin/velmora" --root "$root" "$@" &
client=$!
handed_over=0
while kill -0 "$client" 2>/dev/null; do
  # The pending list exists from the hand-over to the launcher until the client has ended.
  [ -f "$root/Update/FileV2.Pending" ] && handed_over=1
  sleep 1
done
wait "$client" || true
client_running() {
  for lock in "$TMPDIR"/velmora-*.lock; do
    [ -f "$lock" ] && kill -0 "$(head -n 1 "$lock")" 2>/dev/null && return 0
  done
  return 1
}
if [ "$handed_over" = 1 ]; then
  echo "The update launcher replaces the files and starts the client again ..."
  for _ in $(seq 1 120); do client_running && break; sleep 1; done
  while client_running; do sleep 1; done
fi
