#!/usr/bin/env bash
# Charts out of and into chart files in the exchange formats: AAF, CSV, JSON lines.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail=0
check() { if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi; }

"$cli" file new a.hcx >/dev/null
"$cli" file add a.hcx --name "Caesar, Gaius" --date -43/3/15 --time 11:00 --lat "41N54 0" --lon "12E29 0" \
  --zone -0.8322222222222 --place "Roma, Italia" >/dev/null
"$cli" file add a.hcx --name 'Ана "Ли", Ковальчук' --date 1970/1/20 --time 23:59:59 --lat "23S32 51" --lon "46W38 10" \
  --zone 3 --place "São Paulo" --notes $'one\ntwo' --type event --source AA >/dev/null
"$cli" file add a.hcx --name "Kolkata" --date 1985/7/4 --time 6:30:15 --lat "22N34 22" --lon "88E21 50" \
  --tz Asia/Kolkata >/dev/null

# Round trips through a file each: the same moments, places and zones.
for f in aaf csv; do
  "$cli" file export a.hcx --format $f --out a.$f 2>/dev/null || { echo "FAIL export $f"; fail=1; }
  "$cli" file new b-$f.hcx >/dev/null
  "$cli" file import b-$f.hcx a.$f --format $f >/dev/null || { echo "FAIL import $f"; fail=1; }
  want=$("$cli" file list a.hcx | cut -f2,3,5,6,7)
  got=$("$cli" file list b-$f.hcx | cut -f2,3,5,6,7)
  [ "$want" = "$got" ] && echo "ok   $f round trip" || { echo "FAIL $f round trip: $want // $got"; fail=1; }
done
check "csv keeps the notes" '"notes":"one\ntwo"' "$("$cli" file list b-csv.hcx --json)"
check "aaf record" "#B93:2440607.624988,23s32:51,46w38:10,3hW00,0" "$(cat a.aaf)"
check "jsonl to stdout" '"julian_day":2446250.541840}' "$("$cli" file export a.hcx --format jsonl)"

# A bad record is reported by line and skipped; the good ones are added.
printf '#A93:Good,*,*,1.1.2000,12:00,*,*\n#B93:*,0n00,0e00,0hE00,0\n#A93:Bad,*,*,30.2.2000,12:00,*,*\n#B93:*,0n00,0e00,0hE00,0\n' > mixed.aaf
"$cli" file new m.hcx >/dev/null
"$cli" file import m.hcx mixed.aaf --format aaf >out.txt 2>err.txt
code=$?
[ "$code" = 1 ] && echo "ok   skipped record exits 1" || { echo "FAIL exit $code"; fail=1; }
check "skipped by line" "mixed.aaf, line 3:" "$(cat err.txt)"
check "good one saved" "1 chart was saved." "$(cat out.txt)"

# A chart file that does not read completely is not exported; nothing is written.
head -c 100 a.hcx > cut.hcx
"$cli" file export cut.hcx --format csv --out cut.csv 2>/dev/null
[ $? = 1 ] && [ ! -e cut.csv ] && echo "ok   damaged file not exported" || { echo "FAIL damaged export"; fail=1; }
"$cli" file export a.hcx --format xml >/dev/null 2>&1
[ $? = 2 ] && echo "ok   unknown format" || { echo "FAIL unknown format"; fail=1; }
# The .cht import stays as it was.
printf 'Old\n1976/7/4\n12:00\nPhiladelphia\n39N57 0\n75W10 0\n5\nEST +5\n' > old.cht
check "cht import" "1 chart was saved." "$("$cli" file import m.hcx old.cht --format cht)"
exit $fail
