#!/usr/bin/env bash
# Chart files from the command line: create, add, list, back up, restore, and a damaged file.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail=0
check() { if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi; }

check "new" "chart file has been created" "$("$cli" file new charts.hcx)"
"$cli" file add charts.hcx --name "Alice" --date 1990/4/15 --time 14:20 --lat "48N51 24" --lon "2E21 8" \
  --tz Europe/Paris --notes $'line one\nline two' >/dev/null || { echo "FAIL add"; fail=1; }
"$cli" file add charts.hcx --name "Bob" --date -500/3/1 --time 6:00 --lat "37N58 0" --lon "23E43 0" --zone -2 \
  --type event >/dev/null || { echo "FAIL add ancient"; fail=1; }
out=$("$cli" file list charts.hcx --json)
check "list keeps the notes' line break" '"notes":"line one\nline two"' "$out"
check "zone from the named zone in summer" '"zone":-2' "$out"
check "ancient date" '"date":"-500/3/1"' "$out"
check "event type" '"type_text":"Event"' "$out"

# A named zone on the one rule: a time the clocks skip or repeat is refused
# unless --dst chooses; "on" is the larger offset, whatever tzdata calls it.
refusedAdd() {  # NAME EXPECTED args...
  local n=$1 want=$2; shift 2
  local err; err=$("$cli" file add charts.hcx --name Z --lat "48N51 24" --lon "2E21 8" "$@" 2>&1 >/dev/null); local rc=$?
  if [ $rc != 2 ] || [[ "$err" != *"$want"* ]]; then echo "FAIL $n: exit $rc: $err"; fail=1; else echo "ok   $n"; fi
}
refusedAdd "add: spring gap" "2024/3/31 2:30:00 AM does not exist in Europe/Paris" --date 2024/3/31 --time 2:30 --tz Europe/Paris
refusedAdd "add: autumn overlap" "happens twice in Europe/Paris" --date 2024/10/27 --time 2:30 --tz Europe/Paris
refusedAdd "add: Apia's missing day" "does not exist in Pacific/Apia" --date 2011/12/30 --time 12:00 --tz Pacific/Apia
refusedAdd "add: --dst with a fixed zone" "--dst chooses between the readings of a named zone" --date 2024/1/1 --time 12:00 --zone 0 --dst on
"$cli" file new zones.hcx >/dev/null &&
"$cli" file add zones.hcx --name Gap --date 2024/3/31 --time 2:30 --lat "48N51 24" --lon "2E21 8" --tz Europe/Paris --dst off >/dev/null &&
"$cli" file add zones.hcx --name Twice --date 2024/10/27 --time 2:30 --lat "48N51 24" --lon "2E21 8" --tz Europe/Paris --dst on >/dev/null &&
"$cli" file add zones.hcx --name Dublin --date 2024/10/27 --time 1:30 --lat "53N20 0" --lon "6W15 0" --tz Europe/Dublin --dst on >/dev/null &&
"$cli" file add zones.hcx --name Apia --date 2011/12/31 --time 12:00 --lat "13S50 0" --lon "171W45 0" --tz Pacific/Apia >/dev/null ||
  { echo "FAIL add with --dst"; fail=1; }
out=$("$cli" file list zones.hcx --json)
check "add: gap read as standard time" '"name":"Gap"' "$out"
check "add: gap --dst off is CET" '"zone_text":"CET -1:00"' "$out"
check "add: overlap --dst on is CEST" '"zone_text":"CEST -2:00"' "$out"
check "add: Dublin --dst on is Irish summer time" '"zone_text":"IST -1:00"' "$out"
check "add: Apia after the missing day" '"zone":-14' "$out"

cp charts.hcx before.hcx
"$cli" file backup charts.hcx >/dev/null
[ -f charts.bak ] && echo "ok   backup" || { echo "FAIL backup"; fail=1; }
"$cli" file add charts.hcx --name "Carol" --date 2000/1/1 --time 12:00 --lat "0N0 0" --lon "0E0 0" --zone 0 >/dev/null
"$cli" file restore charts.hcx >/dev/null
cmp -s charts.hcx before.hcx && echo "ok   restore" || { echo "FAIL restore"; fail=1; }

# A record cut short: the charts before the fault are listed, the error names file and line.
head -c 250 charts.hcx > damaged.hcx
"$cli" file list damaged.hcx >out.txt 2>err.txt
code=$?
[ "$code" = 1 ] && echo "ok   damaged exits 1" || { echo "FAIL damaged exit $code"; fail=1; }
check "damaged lists what it read" "Alice" "$(cat out.txt)"
check "damaged names the file" "damaged.hcx, line" "$(cat err.txt)"

"$cli" file add charts.hcx --name "X" --date 2000/2/30 --time 12:00 --zone 0 >/dev/null 2>err.txt
[ $? = 2 ] && echo "ok   impossible date refused" || { echo "FAIL impossible date"; fail=1; }
cmp -s charts.hcx before.hcx && echo "ok   refused add leaves the file" || { echo "FAIL file changed"; fail=1; }

# A moment outside the ephemeris is refused by add, and flagged by list with its file and line.
"$cli" file add charts.hcx --name "Far" --date 9999999/1/1 --time 12:00 --lat "0N0 0" --lon "0E0 0" --zone 0 \
  >/dev/null 2>err.txt
[ $? = 2 ] && echo "ok   add outside the ephemeris refused" || { echo "FAIL add outside the ephemeris"; fail=1; }
check "add says why" "outside the ephemeris" "$(cat err.txt)"
cmp -s charts.hcx before.hcx && echo "ok   refused add leaves the file" || { echo "FAIL file changed"; fail=1; }
{ head -c -2 charts.hcx | sed '1s/.*/3/'; printf '\r\n'
  printf 'Far\r\n1\r\n\r\n\r\n\r\n0\r\nP\r\n9999999\r\n1\r\n1\r\n12:00\r\n0\r\nZ\r\n0N0 0\r\n0E0 0\r\nTrue\r\n\r\nScientific\r\n'; } > far.hcx
"$cli" file list far.hcx >out.txt 2>err.txt
code=$?
[ "$code" = 1 ] && echo "ok   list of a chart outside the ephemeris exits 1" || { echo "FAIL list exit $code"; fail=1; }
check "list flags it by file and line" "far.hcx, line 45: the moment" "$(cat err.txt)"

# Old chart files: one with a zone index the table lacks is refused by its line, the others imported.
tail16=$'\r\n44\r\nN\r\n3\r\n7\r\n123\r\nW\r\n5\r\n12\r\n'
printf '%s' "Bad Zone"$'\r\n0\r\n7:30 PM\r\n4\r\n7\r\n1976\r\n29\r\n0'"$tail16" > bad.cht
printf '%s' "Long Year"$'\r\n0\r\n7:30 PM\r\n1\r\n1\r\n1234567890\r\n22\r\n0'"$tail16" > long.cht
printf '%s' "Good"$'\r\n0\r\n7:30 PM\r\n4\r\n7\r\n1976\r\n22\r\n0'"$tail16" > good.cht
"$cli" file new imported.hcx >/dev/null
"$cli" file import imported.hcx bad.cht long.cht good.cht >out.txt 2>err.txt
check "import names the bad zone's line" "bad.cht, line 7:" "$(cat err.txt)"
check "import names the long year's line" "long.cht, line 6:" "$(cat err.txt)"
check "import saves the rest" "1 chart was saved." "$(cat out.txt)"
# A name in a legacy code page is refused, not stored as bytes a reader has to guess at.
"$cli" file add charts.hcx --name $'Ren\xe9' --date 2000/1/1 --time 12:00 --lat "0N0 0" --lon "0E0 0" --zone 0 \
  >/dev/null 2>err.txt
[ $? = 2 ] && echo "ok   non-UTF-8 name refused" || { echo "FAIL non-UTF-8 name"; fail=1; }
check "non-UTF-8 message" 'Ren\xE9' "$(cat err.txt)"
cmp -s charts.hcx before.hcx && echo "ok   refused name leaves the file" || { echo "FAIL file changed by name"; fail=1; }
exit $fail
