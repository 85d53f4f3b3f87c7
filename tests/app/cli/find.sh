#!/usr/bin/env bash
# quorvel-cli find: windows in which all conditions hold, their descriptions, and refusals.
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
paris=(--lat "48N51 24" --lon "2E21 8" --tz Europe/Paris)

out=$("$cli" find "${paris[@]}" --from 2024/6/21 --to 2024/6/21 --when hour=Venus --when rising=Libra --json)
check "find: one window" '"windows":[{"start":"2024/6/21 3:13:' "$out"
check "find: described at its start" '"hour_ruler":"Venus","day_ruler":"Venus","moon_sign":"Sagittarius","moon_phase":"waxing","rising_sign":"Libra"' "$out"
check "find: conditions in words" '"conditions":["Venus hour","Libra rising"]' "$out"

out=$("$cli" find "${paris[@]}" --from 2024/6/21 --limit 3 --when hour=Jupiter --when moon=waxing --when moon=not-void)
check "find: the next three" '3 windows (the first 3):' "$out"
check "find: a Thursday night's Jupiter hour" '2024/6/21 3:49:53 AM to 2024/6/21 4:29:02 AM  (39 min 10 s)' "$out"
check "find: text description" 'Jupiter hour of a Jupiter day, Moon in Sagittarius waxing, Taurus rising' "$out"

out=$("$cli" find "${paris[@]}" --from "2024/6/21 6:00" --to "2024/6/21 7:00" --when asc=100-101)
check "find: a window of minutes" '(4 min ' "$out"

out=$("$cli" find "${paris[@]}" --from 2024/5/1 --to 2024/5/31 --when aspect=Venus/Jupiter:conjunction:1 --when Moon=not-under-beams)
check "find: an aspect between planets" 'When: Venus in conjunction with Jupiter within 1 degree; Moon not under the beams' "$out"
check "find: the days of the conjunction" '1 window:' "$out"
status "find: the same planet twice" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when aspect=Venus/Venus

out=$("$cli" find "${paris[@]}" --from "2024/6/21 12:00" --to "2024/6/21 16:00" --when Sun=angular --house W --json)
check "find: whole-sign houses" '"conditions":["Sun angular"]' "$out"
check "find: the Sun in the tenth sign from the rising one" '"rising_sign":"Libra"' "$out"
status "find: unknown house letter" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when Sun=angular --house Q

out=$("$cli" find "${paris[@]}" --from 2024/6/21 --to 2024/6/22 --when hours=day --when hours=night)
check "find: nothing found says so" 'No window in this range' "$out"
status "find: nothing found exits 0" 0 "$cli" find "${paris[@]}" --from 2024/6/21 --to 2024/6/22 --when hours=day --when hours=night

status "find: --to before --from" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --to 2024/6/20 --when hour=Venus
check "find: --to before --from named" '--to comes before --from' "$(cat /tmp/qv_err.$$)"
status "find: empty range" 2 "$cli" find "${paris[@]}" --from "2024/6/21 10:00" --to "2024/6/21 10:00" --when hour=Venus
check "find: empty range named" 'the range is empty' "$(cat /tmp/qv_err.$$)"
status "find: unknown planet" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when hour=Venis
check "find: unknown planet named" "unknown planet 'Venis'" "$(cat /tmp/qv_err.$$)"
status "find: unknown sign" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when moon-in=Taurus,Leon
check "find: unknown sign named" "unknown sign 'Leon'" "$(cat /tmp/qv_err.$$)"
status "find: beyond the ephemeris" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --to 7000/1/1 --when hour=Venus
check "find: beyond the ephemeris named" 'lies outside the ephemeris' "$(cat /tmp/qv_err.$$)"
out=$("$cli" find "${paris[@]}" --from 2024/1/1 --to 2024/1/5 --when moon=not-void:3)
check "find: the void Moon with an orb" 'Moon not void of course (aspects within 3 degrees before it leaves its sign)' "$out"
status "find: an orb out of range" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when moon=not-void:40
out=$("$cli" find "${paris[@]}" --from 2024/6/1 --to 2024/6/30 --when "Venus=score>=3" --json)
check "find: a dignity score" '"conditions":["Venus with a dignity score of at least 3"]' "$out"
status "find: an unreadable score" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when "Venus=score>=high"
status "find: no condition" 2 "$cli" find "${paris[@]}" --from 2024/6/21
status "find: unreadable condition" 2 "$cli" find "${paris[@]}" --from 2024/6/21 --when moon=full
check "find: help lists the grammar" 'moon-in=SIGN,...' "$("$cli" find --help)"

rm -f /tmp/qv_out.$$ /tmp/qv_err.$$
exit $fail
