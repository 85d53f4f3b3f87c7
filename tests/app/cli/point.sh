#!/usr/bin/env bash
# quorvel-cli point end to end: dignities of a degree, options and bad input.
set -u
cli="$1"
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi
}
status() {  # status NAME EXPECTED_CODE command...
  local name=$1 want=$2; shift 2
  "$@" >/dev/null 2>&1; local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $name: exit $got, wanted $want"; fail=1; else echo "ok   $name"; fi
}

out=$("$cli" point --longitude 10 --day --json)
check "point: almuten of 10 Aries by day" '"Almuten":"Sun"' "$out"
check "point: Egyptian bound" '"Confine":"Venus"' "$out"
check "point: decan" '"Decan":"Sun"' "$out"

out=$("$cli" point --longitude 5 --night --bounds valens --json)
check "point: Valens by night" '"Confine":"Sun"' "$out"
out=$("$cli" point --longitude 5 --day --bounds valens --json)
check "point: Valens by day" '"Confine":"Jupiter"' "$out"

out=$("$cli" point --longitude 100 --day --trigons ptolemy --json)
check "point: Ptolemy water by day" '"Trigon":"Mars"' "$out"

out=$("$cli" point --longitude 5 --asc 350 --json)
check "point: house from a Pisces Ascendant" '"TopicalHouse":2' "$out"

out=$("$cli" point --longitude -30 --glyphs)
check "point: normalised, Unicode glyphs" $'0 \u2653 0 0' "$out"

out=$("$cli" point --longitude 75 --exalt-nn --glyphs --json)
check "point: node exalted in Gemini" $'"Exaltation":"\u260A"' "$out"

status "point: help" 0 "$cli" point --help
status "point: missing longitude" 2 "$cli" point
status "point: not a number" 2 "$cli" point --longitude abc
status "point: unknown bounds" 2 "$cli" point --longitude 1 --bounds persian
status "point: day and night" 2 "$cli" point --longitude 1 --day --night
status "point: unknown option" 2 "$cli" point --longitude 1 --colour
exit $fail
