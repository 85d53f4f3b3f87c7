#!/usr/bin/env bash
# The time lords from the command line: running periods, ranges, options and bad input.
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
tmp=$(mktemp -d)
trap 'rm -rf "$tmp" /tmp/qv_out.$$ /tmp/qv_err.$$' EXIT

london=(--lat "51N30" --lon "0W7" --zone 0 --place London)
day=(--date 1990/3/15 --time 12:00 "${london[@]}")
night=(--date 1990/3/15 --time 23:00 "${london[@]}")

# A day chart: the Moon's firdaria from 31 to 40, its third seventh Jupiter's.
out=$("$cli" timelords "${day[@]}" --technique firdaria --at 2024/6/1 --json)
check "day chart: sect" '"sect":"day"' "$out"
check "day chart: firdaria of the Moon" '"level":1,"start":"2021/3/15 12:00","start_jd":2459289,"end":"2030/3/15 12:00","end_jd":2462576,"lord":"Moon","age":31' "$out"
check "day chart: sub-period of Jupiter" '"lord":"Jupiter","period_lord":"Moon"' "$out"

# A night chart: Sun from 39, or with the nodes after Mars the North Node.
out=$("$cli" timelords "${night[@]}" --technique firdaria --at 2031/1/1 --json)
check "night chart: the Sun at 40" '"lord":"Sun","age":39' "$out"
out=$("$cli" timelords "${night[@]}" --technique firdaria --nodes-after-mars --at 2031/1/1 --json)
check "night chart, nodes after Mars: the North Node" '"lord":"North Node","age":39' "$out"
check "the nodes have no sub-periods" '"periods":[{"technique":"firdaria","level":1' "$out"
[[ "$out" == *'"level":2'* ]] && { echo "FAIL nodes with sub-periods: $out"; fail=1; }

# Profections across the birthday: the Ascendant in Cancer.
out=$("$cli" timelords "${day[@]}" --technique profections --levels 1 --at 2024/3/14 --json)
check "profection the day before the birthday" '"sign":"Aries","lord":"Mars","age":33' "$out"
out=$("$cli" timelords "${day[@]}" --technique profections --levels 1 --at 2024/3/16 --json)
check "profection the day after it" '"sign":"Taurus","lord":"Venus","age":34' "$out"
out=$("$cli" timelords "${day[@]}" --technique profections --points sun,moon --levels 1 --at 2024/3/16 --json)
check "profections of other points" '"source":"Sun"' "$out"
check "profections of other points: the Moon" '"source":"Moon"' "$out"

# A range: two profection years reach into 2024.
out=$("$cli" timelords "${day[@]}" --technique profections --levels 1 --from 2024/1/1 --to 2024/12/31)
n=$(printf '%s\n' "$out" | grep -c '  L1  ')
[ "$n" = 2 ] && echo "ok   range: two years" || { echo "FAIL range: $n years in: $out"; fail=1; }
check "range: dates with Julian days" '2023/3/15 12:00 - 2024/3/15 12:00  Aries (Mars), year 33  [JD 2460019.0000 - 2460385.0000]' "$out"

# Releasing to level 4 and the bound directions.
out=$("$cli" timelords "${day[@]}" --technique releasing --levels 4 --at 2024/6/1 --json)
for l in 1 2 3 4; do check "releasing level $l" "\"technique\":\"releasing\",\"source\":\"Spirit\",\"level\":$l" "$out"; done
check "releasing from Fortune" '"source":"Fortune"' "$out"
check "releasing: peaks counted from Fortune" '"from_fortune":' "$out"
out=$("$cli" timelords "${day[@]}" --technique bounds --at 2024/6/1)
check "bounds: distributor and partner" 'bound of ' "$out"
out=$("$cli" timelords "${day[@]}" --technique releasing --releasing-year 365.2422 --at 2024/6/1)
check "releasing: the solar year named" 'releasing year 365.2422 days' "$out"
out=$("$cli" timelords "${day[@]}" --technique profections --year-start solar-return --at 2024/6/1)
check "profections from the solar returns" 'years from the solar returns' "$out"

# A chart of a file, named with --name.
"$cli" file new "$tmp/t.hcx" >/dev/null
"$cli" file add "$tmp/t.hcx" --name Ada "${day[@]}" >/dev/null
out=$("$cli" timelords --file "$tmp/t.hcx" --name Ada --technique firdaria --at 2024/6/1 --json)
check "file chart by --name" '"chart":"Ada"' "$out"
check "file chart: same periods" '"start_jd":2459289' "$out"

# Before 1582: the Julian calendar.
out=$("$cli" timelords --date 1500/6/10 --time 8:00 "${london[@]}" --technique profections --levels 1 --at 1530/6/11 --json)
check "before 1582: the Julian birthday" '"start":"1530/6/10 08:00","start_jd":2280050.83' "$out"

# Bad input.
out=$("$cli" timelords --date 1990/3/15 "${london[@]}" --technique firdaria --at 2024/6/1)
check "no birth time: noon, said so" 'no birth time given: the chart is cast for noon' "$out"
status "levels 9 refused" 2 "$cli" timelords "${day[@]}" --levels 9
check "levels 9 message" '--levels takes 1, 2, 3 or 4' "$(cat /tmp/qv_err.$$)"
status "a date before the chart refused" 2 "$cli" timelords "${day[@]}" --at 1989/1/1
check "before the chart: message" "--at 1989/1/1 lies before the chart's moment" "$(cat /tmp/qv_err.$$)"
status "a range before the chart refused" 2 "$cli" timelords "${day[@]}" --from 1980/1/1 --to 2000/1/1
status "an unknown technique refused" 2 "$cli" timelords "${day[@]}" --technique tarot
status "an unknown point refused" 2 "$cli" timelords "${day[@]}" --points Vertex
status "a range backwards refused" 2 "$cli" timelords "${day[@]}" --from 2000/1/1 --to 1999/1/1
out=$("$cli" timelords --help)
check "help states the conventions" 'loosing of the bond' "$out"

exit $fail
