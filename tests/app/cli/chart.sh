#!/usr/bin/env bash
# quorvel-cli chart end to end: a cast from arguments and from a file, the
# options, hints, lots, progressions, transits, the batch path and bad input.
set -u
cli="$1"
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: ${3:0:400}"; fail=1; else echo "ok   $1"; fi
}
absent() {  # absent NAME UNEXPECTED ACTUAL
  if [[ "$3" == *"$2"* ]]; then echo "FAIL $1: did not expect '$2'"; fail=1; else echo "ok   $1"; fi
}
status() {  # status NAME EXPECTED_CODE command...
  local name=$1 want=$2; shift 2
  "$@" >/dev/null 2>&1; local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $name: exit $got, wanted $want"; fail=1; else echo "ok   $name"; fi
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

j2000=(--name J2000 --date 2000/1/1 --time 12:00:00 --zone 0 --lat "51N28 38" --lon "0W0 0" --place Greenwich)

out=$("$cli" chart "${j2000[@]}")
check "chart: Sun of J2000" "Sun              10 Cp 22 8.10" "$out"
check "chart: day chart, Saturday, Mercury's hour" "Planetary day Saturn, hour Mercury" "$out"
check "chart: Saturn retrograde" "Saturn           10 Ta 23 44.38" "$out"
check "chart: planet table" "Mercury  In Favor" "$out"
check "chart: hermetic lots" "Fortune             27 Aq 13" "$out"
check "chart: ascensions" "Aries        13.14   1" "$out"
check "chart: prenatal full moon" "Prenatal lunation: Full Moon at 0 Cn 25" "$out"
check "chart: helmsman" "helmsman Mars (at the helm)" "$out"

out=$("$cli" chart "${j2000[@]}" --json)
check "chart json: keyed by property names" '"ChartHouse":"Placidus"' "$out"
check "chart json: sect" '"IsDiurnal":true' "$out"
check "chart json: lunation" '"PNLunationNew":false' "$out"
check "chart json: ascension" '"AriesAsc":"13.14"' "$out"
check "chart json: planetary hour" '"PlanetaryHour":"Mercury"' "$out"

out=$("$cli" chart "${j2000[@]}" --hints)
check "chart hints: planet layout" $'Mars: 27 Aq 57 47.88\n-------\nDomicile: Saturn' "$out"
check "chart hints: sign middle" $'Aries\nAscension: 13.14 yrs\nTopical House: 1' "$out"
absent "chart hints: no carriage return reaches the terminal" $'\r' "$out"

out=$("$cli" chart "${j2000[@]}" --hints --glyphs)
check "chart glyphs: Unicode symbols" $'Domicile: \u2644' "$out"

out=$("$cli" chart "${j2000[@]}" --mean-node --house W --zodiac lahiri --json)
check "chart options: node" '"ChartNode":"Mean Node"' "$out"
check "chart options: whole signs" '"ChartHouse":"Whole Sign"' "$out"
check "chart options: zodiac" '"ChartZodiac":"Lahiri"' "$out"

out=$("$cli" chart "${j2000[@]}" --lots all --json)
check "chart lots all: extended catalogue" '"Name":"Wealth2"' "$out"
n=$(printf '%s' "$out" | grep -o '"LongFormula"' | wc -l)
if [ "$n" -ne 163 ]; then echo "FAIL chart lots all: $n lots, wanted 9 + 154"; fail=1; else echo "ok   chart lots all: 163 lots"; fi

"$cli" file new "$dir/t.hcx" >/dev/null
"$cli" file add "$dir/t.hcx" "${j2000[@]}" >/dev/null
"$cli" file add "$dir/t.hcx" --name "New York" --date 1985/3/15 --time 6:30:00 --lat "40N42 51" --lon "74W0 21" \
  --zone 5 --place "New York" >/dev/null
out=$("$cli" chart --file "$dir/t.hcx" --chart "New York")
check "chart file: by name" "New York: 1985/3/15 6:30:00 AM" "$out"
out=$("$cli" chart --file "$dir/t.hcx" --index 0 --json)
check "chart file: by index" '"ChartName":"J2000"' "$out"

out=$("$cli" chart --file "$dir/t.hcx" --all)
lines=$(printf '%s\n' "$out" | wc -l)
check "chart all: first chart" $'J2000\t2000/1/1' "$out"
check "chart all: second chart" $'New York\t1985/3/15' "$out"
if [ "$lines" -ne 2 ]; then echo "FAIL chart all: $lines lines"; fail=1; else echo "ok   chart all: one line per chart"; fi
one=$("$cli" chart --file "$dir/t.hcx" --all --threads 1)
if [ "$one" != "$out" ]; then echo "FAIL chart all: threads change the answer"; fail=1; else echo "ok   chart all: same on one thread"; fi

out=$("$cli" chart --file "$dir/t.hcx" --index 0 --progressed secondary --target 2030/1/1)
check "chart progressed: name" "Secondary Progression: 2000/1/31" "$out"
check "chart progressed: against the base" "Against J2000" "$out"
out=$("$cli" chart --file "$dir/t.hcx" --index 0 --progressed solar-arc --target 2030/1/1 --json)
check "chart solar arc" '"ChartName":"Solar Arc Direction"' "$out"
out=$("$cli" chart --file "$dir/t.hcx" --index 0 --transits 2024/6/21)
check "chart transits" "Current Transits: 2024/6/21 12:00:00 PM" "$out"

status "chart: help" 0 "$cli" chart --help
status "chart: bad date" 2 "$cli" chart --date 2000/13/45
status "chart: bad house" 2 "$cli" chart "${j2000[@]}" --house Q
status "chart: bad bounds" 2 "$cli" chart "${j2000[@]}" --bounds persian
status "chart: progressed without target" 2 "$cli" chart "${j2000[@]}" --progressed secondary
status "chart: unknown kind" 2 "$cli" chart "${j2000[@]}" --progressed primary --target 2030/1/1
status "chart: missing file" 2 "$cli" chart --file "$dir/none.hcx" --index 0
status "chart: unknown chart" 2 "$cli" chart --file "$dir/t.hcx" --chart Nobody
status "chart: index past the end" 2 "$cli" chart --file "$dir/t.hcx" --index 9
status "chart: all without file" 2 "$cli" chart --all
status "chart: unknown option" 2 "$cli" chart "${j2000[@]}" --frobnicate

# The target of transits and progressions is read in the zone in force at the target moment.
paris=(--lat "48N51 24" --lon "2E21 8")
out=$("$cli" chart --date 1990/7/14 --time 12:00 --tz Europe/Paris "${paris[@]}" --transits 2024/1/15 --target-time 12:00 --json)
check "transits: winter target of a summer birth at 11:00 UT" '"JulianDate":2460324.958333' "$out"
status "transits: a skipped target time is refused" 2 "$cli" chart --date 1990/7/14 --time 12:00 --tz Europe/Paris "${paris[@]}" --transits 2024/3/31 --target-time 2:30
err=$("$cli" chart --date 1990/7/14 --time 12:00 --tz Europe/Paris "${paris[@]}" --transits 2024/3/31 --target-time 2:30 2>&1)
check "transits: the skipped time is named" "2024/3/31 2:30:00 AM does not exist in Europe/Paris" "$err"
status "transits: --dst chooses the reading" 0 "$cli" chart --date 1990/7/14 --time 12:00 --tz Europe/Paris "${paris[@]}" --transits 2024/3/31 --target-time 2:30 --dst on
err=$("$cli" chart --date 1990/7/14 --time 12:00 --tz Europe/Paris "${paris[@]}" --progressed secondary --target 1980/1/1 2>&1)
check "progression before birth refused" "lies before the chart's moment" "$err"
# A chart file's zone text without a zone name: the atlas place's zone when it agrees.
tmp=$(mktemp -d)
"$cli" file new "$tmp/z.hcx" >/dev/null
"$cli" file add "$tmp/z.hcx" --name Summer --date 1990/7/14 --time 12:00 "${paris[@]}" --zone -2 --zone-text "CEST -2:00" >/dev/null
out=$("$cli" chart --file "$tmp/z.hcx" --chart Summer --transits 2024/1/15 --target-time 12:00 --json)
check "transits of a file chart: the place's winter zone" '"JulianDate":2460324.958333' "$out"
out=$("$cli" render --file "$tmp/z.hcx" --chart Summer --transits 2024/1/15 --out "$tmp/w.png" 2>&1); rc=$?
[ $rc = 0 ] && echo "ok   render --transits of a file chart" || { echo "FAIL render --transits: $rc $out"; fail=1; }
rm -rf "$tmp"

exit $fail
