#!/usr/bin/env bash
# The command-line tool end to end: the running hour, the schedule, positions and bad input.
set -u
cli="$1"
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi
}
status() {  # status NAME EXPECTED_CODE command...
  local name=$1 want=$2; shift 2
  "$@" >/tmp/qv_out.$$ 2>/tmp/qv_err.$$; local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $name: exit $got, wanted $want"; cat /tmp/qv_err.$$; fail=1; else echo "ok   $name"; fi
}

out=$("$cli" now --date 2024/1/3 --time 12:30 --zone 8 --json)
check "now: day ruler of a Wednesday" '"day_ruler":"Mercury"' "$out"
check "now: diurnal" '"sect":"Diurnal"' "$out"
check "now: hour 7" '"hour":7' "$out"
check "now: tip" '"tip":"Venus Hour: ' "$out"

out=$("$cli" now --date 2024-01-04 --time "2:15 am" --zone 8)
check "now: night before sunrise keeps Wednesday" 'Goes About: Mercury' "$out"
check "now: nocturnal" 'Sect: Nocturnal' "$out"

out=$("$cli" hours --date 2024/6/21 --lat "51N30 26" --lon "0W7 39" --tz Europe/London --json)
check "hours: Friday" '"weekday":"Friday"' "$out"
check "hours: first ruler Venus" '{"hour":1,"ruler":"Venus","begins":"4:43:' "$out"
check "hours: twelfth" '{"hour":12,"ruler":"Jupiter"' "$out"
check "hours: names the definition" '"sunrise_definition":"upper limb, refracted"' "$out"

out=$("$cli" hours --date 2024/6/22 --night --lat "51N30 26" --lon "0W7 39" --zone -1)
check "hours: Saturday night" 'Hours Since Sunset: 2024/6/22' "$out"
check "hours: Saturday night first ruler" 'Mercury hr begins:' "$out"

out=$("$cli" hours --date 2024/12/21 --lat "78N13 23" --lon "15E38 47" --zone -1)
check "hours: polar night" 'No unequal hours' "$out"

out=$("$cli" hours --date 2024/6/21 --sunrise center-norefraction --zone 8 --json)
check "hours: geometric centre" '"sunrise_definition":"disc centre, geometric"' "$out"

out=$("$cli" positions --date 2000/1/1 --time 12:00 --zone 0 --json)
check "positions: J2000" '"jd_ut":2451545' "$out"
check "positions: Sun" '"name":"Sun","longitude":280.3' "$out"
check "positions: Isis" '"name":"Isis"' "$out"
out=$("$cli" positions --date 2000/1/1 --time 12:00 --zone 0 --zodiac lahiri --house W --json)
check "positions: ayanamsa" '"ayanamsa":23.8' "$out"
out=$("$cli" positions --date 100/3/1 --time 12:00 --zone 0 --json)
check "positions: year 100" '"jd_ut":1757643' "$out"
check "positions: Chiron out of its range is no position" '"name":"Chiron","longitude":null' "$out"
if [[ "$out" == *Moshier* || "$out" == *"not found"* ]]; then echo "FAIL year 100 fell back: $out"; fail=1; else echo "ok   positions: year 100 from the data files"; fi

status "bad latitude" 2 "$cli" now --lat "44X3 7"
check "bad latitude message" "Latitude must be in the form of DD^MM_SS" "$(cat /tmp/qv_err.$$)"
[ -s /tmp/qv_out.$$ ] && { echo "FAIL bad latitude printed to stdout"; fail=1; }
status "long latitude" 2 "$cli" now --lat "144N03 07"
status "bad longitude" 2 "$cli" hours --lon "123Q5"
check "bad longitude message" "Longitude must be in the form of DDD^MM_SS" "$(cat /tmp/qv_err.$$)"
status "bad date" 2 "$cli" hours --date "someday"
check "bad date message: one line naming the order" "cannot read the date 'someday': cannot read the day, month and year; Scientific dates are year/month/day" "$(cat /tmp/qv_err.$$)"
status "bad time" 2 "$cli" now --date 2024/1/1 --time "25:00"
check "bad time message" "Time must be in the form of hh:mm:ss or hh.mm.ss" "$(cat /tmp/qv_err.$$)"
status "bad zone name" 2 "$cli" now --tz Mars/Olympus
status "unknown option" 2 "$cli" hours --bogus
status "unknown command" 2 "$cli" frobnicate
status "help" 0 "$cli" now --help
out=$("$cli" now --watch --interval 1 --count 2 --zone 0)
check "watch prints lines" "minutes to go" "$out"

# A night with a change of clocks: every time in the offset in force then
# (Paris went from 2:00 CET to 3:00 CEST on 31 March 2024).
out=$("$cli" hours --date 2024/3/30 --night --lat "48N51 24" --lon "2E21 8" --tz Europe/Paris)
if printf '%s\n' "$out" | grep -Eq 'begins: 2:[0-9]{2}:[0-9]{2} AM'; then
  echo "FAIL night across the change: a time that never happened: $out"; fail=1
else echo "ok   night across the change"; fi
check "night: tomorrow's rise in summer time" "Tomorrow Rise: 7:" "$out"

rm -f /tmp/qv_out.$$ /tmp/qv_err.$$
n_fail=$fail
if [ "$fail" = 0 ]; then echo "all command-line checks passed"; fi
exit $n_fail
