#!/usr/bin/env bash
# quorvel-cli atlas end to end: search, import of a GeoNames dump, bad input.
set -u
cli="$1"
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../../atlas/data"
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi
}
status() {  # status NAME EXPECTED_CODE command...
  local name=$1 want=$2; shift 2
  "$@" >/dev/null 2>&1; local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $name: exit $got, wanted $want"; fail=1; else echo "ok   $name"; fi
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data"

out=$("$cli" atlas search "sao paulo" --limit 1)
check "search: accents do not count" "São Paulo" "$out"
check "search: zone" "America/Sao_Paulo" "$out"
out=$("$cli" atlas search "Paris, Texas" --json)
check "search: qualified by region" '"region":"Texas"' "$out"
out=$("$cli" atlas search Porbandr 2>&1)
check "search: near spellings of an unknown place" "did you mean: Porbandar" "$out"
# Columns line up whatever the names' letters: the zone column starts at one
# character position on every line.
out=$("$cli" atlas search Singap --limit 5)
columns=$(printf '%s\n' "$out" | perl -CSD -ne 'print index($_, "Asia/"), "\n"' | sort -u | wc -l)
check "search: columns aligned for accented names" "1" "$columns"
check "search: a zone's principal city is in the built-in atlas" "Singapore, Singapore" "$out"
for pair in "München:Munich" "Köln:Cologne" "Wien:Vienna" "Bombay:Mumbai" "Peking:Beijing" "Kiev:Kyiv"; do
  out=$("$cli" atlas search "${pair%%:*}" --limit 1)
  check "search: ${pair%%:*} finds ${pair##*:}" "${pair##*:}," "$out"
done
status "search: unknown place" 1 "$cli" atlas search Qqqqxz
status "search: bad limit" 2 "$cli" atlas search Paris --limit 0

out=$("$cli" atlas import "$data/cities-fixture.txt" 2>&1)
check "import: count" "imported 7 places" "$out"
check "import: refused line named" "line 7: latitude out of range" "$out"
out=$("$cli" atlas search springfield)
check "import: searched first" "Springfield, Missouri" "$out"
status "import: not a dump" 1 "$cli" atlas import /dev/null
out=$("$cli" atlas search springfield)
check "import: a failed import keeps the atlas" "Springfield, Illinois" "$out"

# --place: the coordinates and the zone in force at the place then.
out=$("$cli" now --place "Paris, France" --date 1990/7/14 --time 12:00)
check "place: zone of a summer date" "CEST -2:00 (Europe/Paris)" "$out"
check "place: coordinates" "48N51 12, 2E20 56" "$out"
out=$("$cli" now --place "Porbandar, India" --date 1850/1/1 --time 12:00 --json)
check "place: local mean time before the zone's first change" '"zone":-4.6406' "$out"
out=$("$cli" now --place "New York" --date 2024/3/10 --time 2:30 2>&1)
check "place: a skipped local time is refused" "does not exist in America/New_York" "$out"
status "place: skipped time exit status" 2 "$cli" now --place "New York" --date 2024/3/10 --time 2:30
out=$("$cli" now --place "New York" --date 2024/3/10 --time 2:30 --dst on)
check "place: --dst on reads daylight time" "EDT +4:00" "$out"
out=$("$cli" now --place "Springfeld" 2>&1)
check "place: unknown, with spellings" "did you mean: Springfield" "$out"
out=$("$cli" now --place "Porbandar" --zone -5.5 --date 2000/1/1 --time 12:00)
check "place: --zone wins over the atlas" "zone -5.5" "$out"

printf 'garbage' > "$scratch/bad.sqlite"
out=$("$cli" atlas search Porbandar --atlas "$scratch/bad.sqlite" 2>&1)
check "corrupt atlas: reported" "cannot be read" "$out"
check "corrupt atlas: the built-in atlas still answers" "Porbandar, Gujarat" "$out"

# Hostile files: a pipe or a device is refused, never waited for or read without end.
mkfifo "$scratch/fifo.sqlite"
out=$(timeout 60 "$cli" atlas search Porbandar --atlas "$scratch/fifo.sqlite" 2>&1)
check "atlas that is a pipe: refused" "not a regular file" "$out"
check "atlas that is a pipe: the built-in atlas answers" "Porbandar, Gujarat" "$out"
mkdir -p "$scratch/fifo-home/quorvel" && mkfifo "$scratch/fifo-home/quorvel/atlas.sqlite"
out=$(XDG_DATA_HOME="$scratch/fifo-home" timeout 60 "$cli" now --place "Porbandar, India" --date 2000/1/1 --time 12:00 2>&1)
check "now --place with an atlas that is a pipe" "21N38 32" "$out"
mkfifo "$scratch/admin1.fifo"
for admin1 in /dev/zero "$scratch/admin1.fifo"; do
  out=$(timeout 60 "$cli" atlas import "$data/cities-fixture.txt" --admin1 "$admin1" --atlas "$scratch/h.sqlite" 2>&1)
  check "import --admin1 $admin1: refused" "not in a regular file" "$out"
done
out=$("$cli" atlas import "$data/cities-fixture.txt" --admin1 "$scratch/none.txt" --atlas "$scratch/h.sqlite" 2>&1)
check "import --admin1 missing: refused" "No such file" "$out"
status "import --admin1 missing: exit status" 1 "$cli" atlas import "$data/cities-fixture.txt" --admin1 "$scratch/none.txt" --atlas "$scratch/h.sqlite"

# An atlas written by an older program with a name that is not UTF-8: the
# JSON stays valid.
cp "$XDG_DATA_HOME/quorvel/atlas.sqlite" "$scratch/latin1.sqlite"
perl -pi -e 's/Porbandar/Porb\xe9ndar/g' "$scratch/latin1.sqlite"
out=$("$cli" atlas search porbandar --json --atlas "$scratch/latin1.sqlite")
check "json: a byte that is not UTF-8 is replaced" 'Porb\uFFFDndar' "$out"
exit $fail
