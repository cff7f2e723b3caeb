#!/usr/bin/env bash
# The simulated servers' programs as the demo starts them: usage on --help, a clear refusal of a bad
# command line or a taken port, and the demo's start refusing a port another program holds.
# Usage: sim_programs_test.sh VELMORA_SIM VELMORA_HTTPSIM SIM_SERVERS_SCRIPT
set -u
sim=$1 httpsim=$2 servers=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
holder=
cleanup() { [ -n "$holder" ] && kill "$holder" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

for program in "$sim" "$httpsim"; do
  out=$(timeout 20 "$program" --help 2>&1)
  rc=$?
  [ $rc = 0 ] || fail "$(basename "$program") --help exits with $rc"
  grep -q "^usage: $(basename "$program") " <<<"$out" || fail "$(basename "$program") --help prints no usage: $out"
done

# The plain text of a packed file (an int32 length, then a zlib stream), its GB text as UTF-8.
unpacked() { perl -MCompress::Zlib -0777 -ne 'print uncompress(substr($_, 4))' "$1" | tr -d '\0' | iconv -c -f GB18030 -t UTF-8; }

# The ids and dates (YYYY-MM-DD) of a packed message list's messages, one a line.
message_dates() {
  perl -MCompress::Zlib -MPOSIX=strftime -0777 -ne '
    my $b = uncompress(substr($_, 4)); my $at = 4;
    for (1 .. unpack("l<", $b)) {
      my $id = unpack("l<", substr($b, $at, 4)); $at += 4 + 201;
      $at += 4 + unpack("l<", substr($b, $at, 4));
      my $days = unpack("d<", substr($b, $at, 8)); $at += 9;
      print "$id ", strftime("%Y-%m-%d", gmtime(int(($days - 25569) * 86400 + 0.5))), "\n";
    }' "$1"
}

# day_messages FOLDER LAST TIME DAY: today's message list of the HTTP simulator's sample files holds
# the day's messages up to LAST of the opening comment (1), the bank board's (2) and the closing
# comment (3), no later one, each dated DAY (YYYY-MM-DD, the market's trading day, whatever the
# machine's date), and the stamp is the newest one's time on DAY; the list of all messages holds
# the same of today's.
day_messages() {
  local folder=$1 last=$2 time=$3 date=$4 n list stamp
  local titles=("" "沪深两市早盘" "午后" "收盘点评：沪指")
  stamp=$(head -n 1 "$folder/181update.txt" 2>/dev/null | tr -d '\r')
  [ "$stamp" = "$date $time" ] || fail "$folder: message stamp '$stamp', not $date $time"
  message_dates "$folder/181TodayjsxxList.dat" >"$folder.dates"
  [ "$(wc -l <"$folder.dates")" = "$last" ] || fail "$folder: today's messages: $(cat "$folder.dates")"
  while read -r n day; do
    [ "$day" = "$date" ] || fail "$folder: today's message $n dated $day, not $date"
  done <"$folder.dates"
  for list in 181TodayjsxxList.dat 181jsxxList.dat; do
    local text
    text=$(unpacked "$folder/$list")
    for n in 1 2 3; do
      if [ "$n" -le "$last" ]; then
        grep -qaF -- "${titles[n]}" <<<"$text" || fail "$folder/$list: no ${titles[n]}"
      else
        ! grep -qaF -- "${titles[n]}" <<<"$text" || fail "$folder/$list: ${titles[n]} before its time"
      fi
    done
  done
}

# refused WHAT PROGRAM ARGS...: the program ends at once with a non-zero code and says WHAT.
refused() {
  local what=$1
  shift
  local err rc
  err=$(timeout 20 "$@" 2>&1 >/dev/null)
  rc=$?
  if [ $rc = 124 ]; then
    fail "$(basename "$1") ${*:2}: kept running"
  elif [ $rc = 0 ]; then
    fail "$(basename "$1") ${*:2}: exit code 0"
  elif ! grep -qF -- "$what" <<<"$err"; then
    fail "$(basename "$1") ${*:2}: no '$what' in: $err"
  fi
}
refused "unknown option --bogus" "$httpsim" --bogus "$tmp"
refused "unknown option --sample-infos" "$httpsim" --sample-infos "$tmp"
refused "no such folder: $tmp/missing" "$httpsim" "$tmp/missing"
refused "no such folder: $tmp/missing" "$httpsim" --sample-info "$tmp/missing" 27999
refused "no folder given" "$httpsim"
refused "bad port: 70000" "$httpsim" "$tmp" 70000
refused "--trade-date needs a date" "$httpsim" --trade-date 20261345 "$tmp"
refused "--market-wide-figures needs --sample-info" "$httpsim" --market-wide-figures "$tmp"
refused "unknown switch --bogus" "$sim" --bogus
refused "unknown switch folder" "$sim" folder
refused "bad value for --trade-date" "$sim" --trade-date 20261345

# The market server takes the fundamentals' switch of market-wide figures and serves with it.
"$sim" --port 0 --market-wide-figures >"$tmp/wide.log" 2>&1 &
wide=$!
# Waits for what the server says, however long a loaded machine takes (ctest bounds the test).
until grep -q "^market server on 127\.0\.0\.1:" "$tmp/wide.log"; do
  kill -0 "$wide" 2>/dev/null || break
  sleep 0.1
done
grep -q "^market server on 127\.0\.0\.1:" "$tmp/wide.log" || fail "velmora-sim --market-wide-figures did not serve: $(cat "$tmp/wide.log")"
kill "$wide" 2>/dev/null
wait "$wide" 2>/dev/null

# A port held by another program: both servers refuse it, naming it, and so does the demo's start.
"$sim" --port 0 >"$tmp/holder.log" 2>&1 &
holder=$!
port=
while :; do
  port=$(sed -n 's/^market server on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$tmp/holder.log")
  [ -n "$port" ] && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  fail "velmora-sim --port 0 did not say its port"
else
  refused "127.0.0.1:$port" "$sim" --port "$port"
  refused "127.0.0.1:$port" "$httpsim" "$tmp" "$port"
  # shellcheck source=/dev/null
  source "$servers"
  err=$(start_sim_server velmora-httpsim "$port" "$tmp/httpsim.log" "$httpsim" "$tmp" "$port" 2>&1)
  rc=$?
  [ $rc != 0 ] || fail "start_sim_server accepted the taken port $port"
  grep -q "port $port on 127.0.0.1 is taken" <<<"$err" || fail "start_sim_server does not name the taken port: $err"
  [ ! -e "$tmp/httpsim.log" ] || fail "start_sim_server started a server on the taken port"
  # Once the port is free the server starts there and is the one listening.
  kill "$holder"
  wait "$holder" 2>/dev/null
  holder=
  if start_sim_server velmora-httpsim "$port" "$tmp/httpsim.log" "$httpsim" "$tmp" "$port"; then
    grep -q "^Serving $tmp on http://127.0.0.1:$port/" "$tmp/httpsim.log" || fail "velmora-httpsim log: $(cat "$tmp/httpsim.log")"
  else
    fail "start_sim_server did not start velmora-httpsim on the free port $port"
  fi
  stop_sim_servers

  # With --sample-info it listens while it writes: the files written before it listened are answered
  # at once, an older file only once the sample files are all written.
  mkdir -p "$tmp/web"
  echo old >"$tmp/web/stale.txt"
  touch -d '1 hour ago' "$tmp/web/stale.txt"
  if start_sim_server velmora-httpsim "$port" "$tmp/web.log" "$httpsim" --sample-info --trade-date 20261214 "$tmp/web" "$port"; then
    # The demo shows the progress lines while the server writes, not once it has ended.
    show_sim_progress "${sim_pids[-1]}" "$tmp/web.log" >"$tmp/progress.txt" &
    progress=$!
    get() {
      exec 3<>"/dev/tcp/127.0.0.1/$port"
      printf 'GET %s HTTP/1.0\r\n\r\n' "$1" >&3
      head -n 1 <&3 | tr -d '\r'
      exec 3<&-
    }
    [ "$(get /FileV2.Dat)" = "HTTP/1.0 200 OK" ] || fail "the update list is not served while the sample files are written"
    [ "$(get /stale.txt)" = "HTTP/1.0 200 OK" ] || fail "the older file is not served"
    grep -q "^sample files of 20261214 written" "$tmp/web.log" || fail "the older file was answered before the sample files were written"
    serving=$(grep -n "^Serving" "$tmp/web.log" | cut -d: -f1)
    writing=$(grep -n "^writing the fundamentals" "$tmp/web.log" | cut -d: -f1)
    [ -n "$serving" ] && [ -n "$writing" ] && [ "$serving" -lt "$writing" ] ||
      fail "the server did not listen before writing the fundamentals: $(cat "$tmp/web.log")"
    # However long the writing takes on a loaded machine: until the last line or the reader's end.
    until grep -q "^  sample files of 20261214 written" "$tmp/progress.txt"; do
      kill -0 "$progress" 2>/dev/null || break
      sleep 0.1
    done
    grep -q "^  sample files of 20261214 written" "$tmp/progress.txt" ||
      fail "the progress lines did not show while the server ran: $(cat "$tmp/progress.txt")"
    grep -q "^  writing the fundamentals" "$tmp/progress.txt" || fail "no progress line before the last: $(cat "$tmp/progress.txt")"
    # The headlines and the add-on list link to pages of this server, on its own port.
    headline=$(tr '|' '\n' <"$tmp/web/newslist.txt" | grep -m1 '^http://')
    [[ $headline == "http://127.0.0.1:$port/news/"* ]] || fail "a headline links elsewhere: $headline"
    [ "$(get "${headline#http://127.0.0.1:$port}")" = "HTTP/1.0 200 OK" ] || fail "the headline's page $headline is not served"
    grep -q "href=http://127.0.0.1:$port/UpDownFileA/" "$tmp/web/UpDownFileA/Dir.aspx" || fail "the add-on list links elsewhere"
    # Started as the demo starts it, beside velmora-sim's moving quotes: the day still trades, so the
    # messages end before the quotes' time (14:27:00 on) and the closing comment is not out yet.
    day_messages "$tmp/web" 2 13:10:00 2026-12-14
  else
    fail "velmora-httpsim --sample-info did not listen"
  fi
  stop_sim_servers

  # With --still-quotes, as velmora-sim with it, the day has closed: its every message is out. Given
  # a Sunday, the market's day is the Friday before, as velmora-sim's is.
  mkdir -p "$tmp/still"
  if start_sim_server velmora-httpsim "$port" "$tmp/still.log" "$httpsim" --sample-info --still-quotes --trade-date 20261213 "$tmp/still" "$port"; then
    # The messages are written before the research files.
    until grep -q "^writing the research files" "$tmp/still.log"; do
      kill -0 "${sim_pids[-1]}" 2>/dev/null || break
      sleep 0.1
    done
    day_messages "$tmp/still" 3 15:05:00 2026-12-11
    # The headlines and the info mines tell the same day as the messages (dated by the machine's
    # date before: a Saturday's headline over Friday's figures).
    grep -q "|2026-12-11 09:30:00|" "$tmp/still/newslist.txt" ||
      fail "the headlines are not dated by the market's day: $(tr '|' '\n' <"$tmp/still/newslist.txt" | grep -m1 '^20')"
    grep -q "^2026-12-11 10:00:00" "$tmp/still/NewsMineA/GG/600000.dat" ||
      fail "the info mines are not dated by the market's day: $(sed -n 3p "$tmp/still/NewsMineA/GG/600000.dat")"
  else
    fail "velmora-httpsim --sample-info --still-quotes did not listen"
  fi
  stop_sim_servers
fi

[ $failures = 0 ] && echo "all passed"
exit $((failures > 0))
