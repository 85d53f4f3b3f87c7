#!/usr/bin/env bash
# The moment, place and zone of every subcommand: what cannot be read whole,
# what no calendar or zone has, and what the ephemeris cannot answer is
# refused (exit 2) with the fault named first, never read as something else.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# refused NAME "EXPECTED FIRST LINE PREFIX" command args...
refused() {
  local name=$1 want=$2; shift 2
  local err; err=$("$cli" "$@" 2>&1 >/dev/null); local rc=$?
  if [ $rc != 2 ]; then echo "FAIL $name: exit $rc, wanted 2"; fail=1; return; fi
  if [[ "$(printf '%s\n' "$err" | head -1)" != "$want"* ]]; then echo "FAIL $name: first line: $err"; fail=1; return; fi
  echo "ok   $name"
}
has() {  # has NAME EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi
}
place=(--lat "44N3 7" --lon "123W5 12")

# Moments the ephemeris files do not cover, in every command that casts.
for cmd in now hours chart render; do
  for date in 6000/1/1 -20000/1/1 5500/6/1; do
    extra=(); [ $cmd = render ] && extra=(--out "$dir/x.png")
    err=$("$cli" $cmd --date $date --zone 0 "${place[@]}" "${extra[@]}" 2>&1 >/dev/null); rc=$?
    if [ $rc != 2 ]; then echo "FAIL $cmd $date: exit $rc"; fail=1; continue; fi
    case $date in
      -20000/1/1) has "$cmd $date" "no year -20000 in -20000/1/1" "$err" ;;
      *) has "$cmd $date" "lies outside the ephemeris, which covers -5400/" "$err"
         has "$cmd $date names the files" "(the data files in " "$err" ;;
    esac
  done
done
out=$("$cli" now --date 5000/1/1 --zone 0 "${place[@]}")
has "now: year 5000 inside" "Goes About:" "$out"
out=$("$cli" positions --date 5500/1/1 --zone 0 "${place[@]}" 2>/dev/null); rc=$?
has "positions: per body" "not available" "$out"
[ $rc = 0 ] || { echo "FAIL positions exit $rc"; fail=1; }

# Dates no calendar has, and text the date reader would drop.
refused "31 February" "no day 31 in February 2024 (2024/2/31)" now --date 2024/2/31 --zone 0
refused "30 February file add alike" "no day 30 in February 2023" hours --date 2023/2/30 --zone 0
refused "month 13" "no month 13 in 2024/13/1" now --date 2024/13/1 --zone 0
refused "day 0" "no day 0 in June 2024" chart --date 2024/6/0 --zone 0
refused "trailing text" "cannot read the date '2024/6/1 junk': unexpected 'junk' after the date" now --date "2024/6/1 junk" --zone 0
refused "trailing text long" "cannot read the date '2024/6/21 junk'" now --date "2024/6/21 junk" --zone 0
refused "trailing letters" "cannot read the date '2024/6/21x'" now --date "2024/6/21x" --zone 0
refused "era on a negative year" "cannot read the date '-44/3/15 BC'" now --date "-44/3/15 BC" --zone 0
refused "1582 gap" "no 10 October 1582 (1582/10/10): the Gregorian reform dropped 5 to 14 October 1582" \
  now --date 1582/10/10 --zone 0
refused "1582 gap first day" "no 5 October 1582" hours --date 1582/10/5 --zone 0
refused "1582 gap last day" "no 14 October 1582" chart --date 1582/10/14 --zone 0
refused "transit date" "no day 31 in April 2024" chart --date 2000/1/1 --zone 0 --transits 2024/4/31
out=$("$cli" now --date 1582/10/15 --zone 0 "${place[@]}" --json)
has "15 October 1582" '"weekday":"Friday"' "$out"
out=$("$cli" now --date 1582/10/4 --zone 0 "${place[@]}" --json)
has "4 October 1582" '"weekday":"Thursday"' "$out"
out=$("$cli" now --date "44/3/15 BC" --zone 0 "${place[@]}" --json)
has "44 BC is year -43" '"local_date":"-43/3/15"' "$out"
out=$("$cli" now --date 1500/2/29 --zone 0 "${place[@]}" --json)
has "29 February 1500, a Julian leap year" '"local_date":"1500/2/29"' "$out"

# Place texts the coordinate reader does not consume whole.
refused "latitude with two seconds" "cannot read the latitude '44N3 7 9'" now --lat "44N3 7 9" --lon "123W5 12"
refused "latitude minutes of three digits" "cannot read the latitude '44N357'" now --lat 44N357 --lon "123W5 12"
refused "longitude trailing letter" "cannot read the longitude '123W5 12x'" now --lat "44N3 7" --lon "123W5 12x"
refused "longitude in decimal" "cannot read the longitude '1e308'" now --lat "44N3 7" --lon 1e308
refused "latitude in decimal" "cannot read the latitude '44.05'" hours --lat 44.05 --lon "123W5 12"
out=$("$cli" now --lat "44n37" --lon " 123W5 12 " --zone 0 --date 2024/1/1)
has "lower case and spaces" "(44N37 0, 123W5 12)" "$out"

# Zone names: unknown ones refused with the names that match.
refused "tz PST" "unknown time zone 'PST'; did you mean America/Los_Angeles" now --tz PST
refused "tz CEST" "unknown time zone 'CEST'; did you mean Europe/Paris" now --tz CEST
refused "tz Paris" "unknown time zone 'Paris'; did you mean Europe/Paris?" now --tz Paris
refused "tz new york" "unknown time zone 'new york'; did you mean America/New_York?" now --tz "new york"
refused "tz empty" "--tz needs a zone name" now --tz=
refused "tz posix-like" "unknown time zone 'XYZ-3'" now --tz XYZ-3
out=$("$cli" now --tz Etc/GMT+8 --date 2024/1/1 --time 12:00 --json)
has "Etc/GMT+8 is a zone" '"zone":8' "$out"

# Local times a zone skips or repeats.
la=(--tz America/Los_Angeles "${place[@]}")
refused "spring gap" "2024/3/10 2:30:00 AM does not exist in America/Los_Angeles" now --date 2024/3/10 --time 2:30 "${la[@]}"
refused "autumn overlap" "2024/11/3 1:30:00 AM happens twice in America/Los_Angeles" now --date 2024/11/3 --time 1:30 "${la[@]}"
refused "overlap in chart" "2024/11/3 1:30:00 AM happens twice" chart --date 2024/11/3 --time 1:30 "${la[@]}"
out=$("$cli" now --date 2024/11/3 --time 1:30 "${la[@]}" --dst on --json)
has "overlap, daylight-saving reading" '"zone":7' "$out"
has "overlap, daylight-saving reading UT" '"gmt":"8:30:00 AM"' "$out"
out=$("$cli" now --date 2024/11/3 --time 1:30 "${la[@]}" --dst off --json)
has "overlap, standard reading" '"zone":8' "$out"
has "overlap, standard reading UT" '"gmt":"9:30:00 AM"' "$out"
out=$("$cli" now --date 2024/3/10 --time 2:30 "${la[@]}" --dst off --json)
has "gap, standard reading" '"gmt":"10:30:00 AM"' "$out"
out=$("$cli" now --date 2024/7/1 --time 2:30 "${la[@]}" --json)
has "summer needs no --dst" '"zone":7' "$out"
refused "dst with a fixed zone" "--dst chooses between the readings of a named zone" now --zone 8 --dst on
refused "dst bad word" "--dst takes on" now --tz Europe/Paris --dst yes

# Fractions of a second stay in the moment, and every JSON number is whole.
out=$("$cli" now --date 2024/1/1 --time 14:36:51.67 --zone 0 "${place[@]}" --json)
has "fraction kept (now)" '"jd_ut":2460311.108931366' "$out"
out=$("$cli" chart --date 2024/1/1 --time 14:36:51.67 --zone 0 "${place[@]}" --json)
has "fraction kept (chart)" '"JulianDate":2460311.108931366' "$out"
for args in "now --json" "hours --json" "positions --json" "chart --json" "point --longitude 123.456789012345 --json"; do
  out=$("$cli" $args --date 2024/6/21 --time 14:36:51 --zone 7 2>/dev/null || "$cli" $args 2>/dev/null)
  short=$(printf '%s' "$out" | grep -oE '[0-9.]+e[+][0-9]+' | head -3)
  [ -z "$short" ] || { echo "FAIL JSON of $args has short numbers: $short"; fail=1; }
done
out=$("$cli" point --longitude 123.456789012345 --json)
has "point keeps the longitude" '"EcLongitude":123.456789012345' "$out"

# A point's texts come from one value.
out=$("$cli" point --longitude 359.9999999999999 --json)
has "point at the turn: Aries" '"SignStr":"Ar","SignName":"Aries"' "$out"
has "point at the turn: Mars" '"Domicile":"Mars"' "$out"

# Options without their value.
refused "zone without value" "option --zone needs a value" now --zone
refused "tz followed by an option" "option --tz needs a value" hours --tz --json
refused "chart date without value" "option --date needs a value" chart --date

# Numbers are read whole and in range, or refused: never as a number near them.
for z in 0x5 1e1 " 5" 5h inf nan 14.5 -15; do
  refused "zone '$z'" "cannot read the zone '$z'" now --zone "$z" --date 2024/6/1 "${place[@]}"
done
for d in -90 9.0 4.5 +90 090; do
  refused "dial '$d'" "--dial takes 360, 180, 90, 45" graphic --dial "$d" --start 2024/1/1 --zone 0 "${place[@]}" --out "$dir/d.png"
done
refused "atlas limit 1e2" "--limit must be a whole number" atlas search Paris --limit 1e2
refused "now count 0x10" "--count takes a positive number" now --watch --count 0x10 --zone 0 "${place[@]}"
out=$("$cli" now --zone -5.5 --date 2024/6/1 --time 12:00 "${place[@]}")
has "zone -5.5 reads" "zone -5.5" "$out"

# The monitor's stored place and zone when no place is given.
ini="$dir/monitor.ini"
k='Brennlatch%20Technologies\Quorvel%208%20Lite\QuorvelF\Settings'
printf '[Software]\n%s\\fPlace=London\n%s\\fLatitude=51N30 26\n%s\\fLongitude=0W7 39\n%s\\fZoneInfo=Europe/London\n' \
  "$k" "$k" "$k" "$k" > "$ini"
out=$("$cli" now --settings "$ini" --date 2024/7/1 --time 12:00)
has "settings: place" "London (51N30 26, 0W7 39), zone -1 [Europe/London]" "$out"
out=$("$cli" now --settings "$ini" --date 2024/7/1 --time 12:00 --lat "44N3 7" --lon "123W5 12" --zone 8)
has "settings: a given place wins" "Unnamed place (44N3 7, 123W5 12), zone 8" "$out"
refused "settings: missing file" "cannot read the settings file $dir/none.ini: no such file" now --settings "$dir/none.ini"
mkdir -p "$dir/config/Brennlatch Technologies"
cp "$ini" "$dir/config/Brennlatch Technologies/Quorvel 8 Lite.ini"
out=$(XDG_CONFIG_HOME="$dir/config" "$cli" hours --date 2024/6/21)
has "settings: the monitor's file by default" "London (51N30 26, 0W7 39)" "$out"
out=$(XDG_CONFIG_HOME="$dir/config" "$cli" now --watch --count 1 2>/dev/null)
has "watch lines name the place" "  London  " "$out"
out=$("$cli" now --date 2024/7/1)
has "without settings: Eugene" "Eugene, Oregon (44N3 7, 123W5 12)" "$out"

exit $fail
