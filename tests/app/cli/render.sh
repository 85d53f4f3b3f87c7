#!/bin/bash
# quorvel-cli render end to end: wheels and the square chart in every format.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! "$@"; then echo "FAILED: $*"; fail=1; fi; }
moment=(--date 1990/4/15 --time 14:20 --tz Europe/Paris --lat "48N51 24" --lon "2E21 8")

check "$cli" render "${moment[@]}" --wheel --out "$dir/w.png" --size 700 --hints "$dir/h.json"
check test -s "$dir/w.png"
check grep -q '"name":"Sun","wheel":1' "$dir/h.json"
check grep -q '"name":"Aries","wheel":0' "$dir/h.json"
check "$cli" render "${moment[@]}" --wheel --transits 2024/1/1 --progressed secondary --target 2024/1/1 \
    --orientation fortune15 --aspects all --out "$dir/t.svg" --size 800
check grep -q "<svg" "$dir/t.svg"
check "$cli" render "${moment[@]}" --wheel --house W --house-numbers both --out "$dir/w.pdf"
check grep -q "%PDF" "$dir/w.pdf"
check "$cli" render "${moment[@]}" --square --house W --out "$dir/s.jpg" --size 600
check test -s "$dir/s.jpg"
# a stored design replaces the built-in one
printf '[DrawWheel1]\nAspectStyle=asShowAscensions\nSignWheelVisible=0\n' > "$dir/design.ini"
check "$cli" render "${moment[@]}" --wheel --design "$dir/design.ini" --out "$dir/d.png" --hints "$dir/d.json"
if grep -q '"name":"Aries"' "$dir/d.json"; then echo "FAILED: hidden sign ring still has hints"; fail=1; fi
# bad input
"$cli" render "${moment[@]}" --out "$dir/x.png" 2>/dev/null && { echo "FAILED: neither --wheel nor --square"; fail=1; }
"$cli" render "${moment[@]}" --wheel --out "$dir/x.gif" 2>/dev/null && { echo "FAILED: gif accepted"; fail=1; }
"$cli" render "${moment[@]}" --wheel --orientation west --out "$dir/x.png" 2>/dev/null && { echo "FAILED: bad orientation"; fail=1; }
exit $fail
