# Starting the simulated servers on 127.0.0.1, sourced by run-demo.sh: each server must be the one
# listening on its port, so a port another program holds stops the demo with its name.

sim_pids=()

# port_listening PORT: whether something accepts connections on 127.0.0.1:PORT.
port_listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# start_sim_server NAME PORT LOG COMMAND...: starts COMMAND in the background with its output in LOG
# and waits until it says it listens on PORT. Fails, naming the port, when the port is taken before
# the start or the server ends without listening.
start_sim_server() {
  local name=$1 port=$2 log=$3
  shift 3
  if port_listening "$port"; then
    echo "$name: port $port on 127.0.0.1 is taken by another program; stop it and start again" >&2
    return 1
  fi
  "$@" >"$log" 2>&1 &
  local pid=$!
  sim_pids+=("$pid")
  # Both servers print "... 127.0.0.1:PORT" once they listen.
  for _ in $(seq 1 300); do
    if grep -q "127\.0\.0\.1:$port\b" "$log" 2>/dev/null; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name did not start on port $port:" >&2
      tail -n 5 "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$name did not listen on port $port within 30 s (see $log)" >&2
  return 1
}

stop_sim_servers() {
  local pid
  for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# show_sim_progress PID LOG: prints the HTTP simulator's progress lines ("writing ...", then
# "sample files ...") indented as it writes them, ending at the last or when PID ends. Read line by
# line by the shell: a buffering reader behind `tail -f` would hold them back until PID ends.
show_sim_progress() {
  local line
  tail -n +1 -f --pid="$1" "$2" | while IFS= read -r line; do
    case $line in
      writing*) echo "  $line" ;;
      "sample files"*) echo "  $line"; break ;;
    esac
  done
}
