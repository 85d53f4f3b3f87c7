#!/bin/bash
# quorvel-cli graphic end to end: the picture in every format, the sampled
# longitudes and phase changes as JSON, the heliacal preset, bad input.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! "$@"; then echo "FAILED: $*"; fail=1; fi; }
moment=(--date 1990/4/15 --time 14:20 --tz Europe/Paris --lat "48N51 24" --lon "2E21 8")

check "$cli" graphic "${moment[@]}" --start 2024/1/1 --heliacal --out "$dir/g.png" --size 1000x600
check test -s "$dir/g.png"
check python3 -c "
import struct, sys
d = open('$dir/g.png', 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
w, h = struct.unpack('>II', d[16:24])
sys.exit(0 if (w, h) == (1000, 600) else 1)"
check "$cli" graphic "${moment[@]}" --start 2024/1/1 --dial 45 --unit months --period 3 --out "$dir/g.svg"
check grep -q "<svg" "$dir/g.svg"
check "$cli" graphic "${moment[@]}" --start 2024/1/1 --dial 180 --interval weekly --out "$dir/g.pdf"
check grep -q "%PDF" "$dir/g.pdf"
check "$cli" graphic "${moment[@]}" --start 2024/1/1 --natal sun,asc --transiting mars,saturn --out "$dir/g.jpg"
check python3 -c "import sys; sys.exit(0 if open('$dir/g.jpg','rb').read()[:2] == b'\xff\xd8' else 1)"
ls "$dir" | grep -q -v -E '^g\.(png|svg|pdf|jpg)$' && { echo "FAILED: temporary files left: $(ls "$dir")"; fail=1; }

# Colours from a design file: a red background.
printf '[DefaultColors]\nclBackground=clRed\n' > "$dir/design.ini"
check "$cli" graphic "${moment[@]}" --start 2024/1/1 --design "$dir/design.ini" --out "$dir/red.png" --size 400x300
check python3 -c "
import zlib, struct
d = open('$dir/red.png', 'rb').read()
i, idat = 8, b''
while i < len(d):
    n, t = struct.unpack('>I4s', d[i:i + 8]); idat += d[i + 8:i + 8 + n] if t == b'IDAT' else b''; i += 12 + n
raw = zlib.decompress(idat)
assert raw[0] in (0, 1) and raw[1:4] == bytes([255, 0, 0]), raw[:8]"
rm -f "$dir/red.png" "$dir/design.ini"
# A year monthly: 13 steps, 30 days apart, from local midnight of the start (Paris, UTC+1).
"$cli" graphic "${moment[@]}" --start 2024/1/1 --interval monthly --json > "$dir/m.json" 2>/dev/null
check python3 - "$dir/m.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
steps = d["steps"]
assert len(steps) == 13, len(steps)
assert abs(steps[0]["jd_ut"] - 2460310.4166667) < 1e-6
assert all(abs(steps[k]["jd_ut"] - steps[0]["jd_ut"] - 30 * k) < 1e-9 for k in range(13))
assert len(steps[0]["longitudes"]) == 11 and d["bodies"][10] == "North Node"
sun = steps[0]["longitudes"][0]
assert 279 < sun < 281, sun
assert d["natal"][0]["name"] == "Sun" and abs(d["natal"][0]["longitude"] - 25.27) < 0.01
phases = d["heliacal_phases"]
assert {p["planet"] for p in phases} == {"Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"}
assert all(p["step"] == 0 or p["step"] > 0 for p in phases)
PY
# The heliacal preset: 241 quarter-day steps from 30 days before the chart.
"$cli" graphic "${moment[@]}" --heliacal-preset --json > "$dir/p.json" 2>/dev/null
check python3 - "$dir/p.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert len(d["steps"]) == 241, len(d["steps"])
assert abs(d["start_jd_ut"] - (2447997.0138889 - 30)) < 1e-5, d["start_jd_ut"]
assert d["step_days"] == 0.25
PY
# The base chart from a chart file gives the same plot as the same chart typed in.
check "$cli" file new "$dir/c.hcx" >/dev/null
check "$cli" file add "$dir/c.hcx" --name Paris "${moment[@]}" --place Paris >/dev/null
"$cli" graphic --file "$dir/c.hcx" --chart Paris --start 2024/1/1 --interval monthly --json > "$dir/f.json" 2>/dev/null
check python3 - "$dir/f.json" "$dir/m.json" <<'PY'
import json, sys
f, m = (json.load(open(p)) for p in sys.argv[1:3])
assert f["chart"] == "Paris"
assert f["natal"] == m["natal"] and f["steps"] == m["steps"]
PY
"$cli" graphic --file "$dir/c.hcx" --chart Nobody --start 2024/1/1 --json >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAILED: a missing chart name accepted"; fail=1; }
# Bad input and failed writes: a message and a non-zero status, nothing written.
for args in "--dial 30" "--period 11" "--interval hourly" "--size 100x100" "--natal sun,vulcan" "--glyph-separation 2.5" "--threads 0"; do
    # shellcheck disable=SC2086
    "$cli" graphic "${moment[@]}" --start 2024/1/1 $args --out "$dir/x.png" 2>/dev/null
    [ $? -eq 2 ] || { echo "FAILED: $args accepted"; fail=1; }
done
"$cli" graphic "${moment[@]}" --start 2024/13/1 --out "$dir/x.png" 2>/dev/null && { echo "FAILED: month 13"; fail=1; }
"$cli" graphic "${moment[@]}" --start 2024/1/1 --out "$dir/x.gif" 2>/dev/null && { echo "FAILED: gif accepted"; fail=1; }
out=$("$cli" graphic "${moment[@]}" --start 2024/1/1 --out "$dir/no/such/x.png" 2>&1 >/dev/null)
[ $? -eq 1 ] || { echo "FAILED: a write into a missing folder succeeded"; fail=1; }
case "$out" in *"cannot write $dir/no/such/x.png"*) ;; *) echo "FAILED: message was: $out"; fail=1 ;; esac
test -e "$dir/x.png" && { echo "FAILED: x.png written"; fail=1; }
# Only a missing or regular file is written: a pipe, a device and links to them stay.
mkfifo "$dir/pipe.png"
# As root a writer that broke the rule would replace the system's /dev/null: link to a node of our own.
if [ "$(id -u)" = 0 ] && mknod "$dir/null" c 1 3 2>/dev/null; then null="$dir/null"; else null=/dev/null; fi
ln -s "$null" "$dir/null.png"
ln -s "$dir/pipe.png" "$dir/to-pipe.svg"
for target in pipe.png null.png to-pipe.svg; do
  out=$("$cli" graphic "${moment[@]}" --start 2024/1/1 --out "$dir/$target" 2>&1 >/dev/null)
  [ $? -eq 1 ] || { echo "FAILED: $target written"; fail=1; }
  case "$out" in *"cannot write $dir/$target: "*"not a regular file"*) ;; *) echo "FAILED: $target: $out"; fail=1 ;; esac
done
[ -p "$dir/pipe.png" ] && [ -L "$dir/null.png" ] && [ -L "$dir/to-pipe.svg" ] && [ -c "$null" ] \
  || { echo "FAILED: a pipe or link was replaced"; fail=1; }
# A full disk (a file size limit stands in) is named in the system's words; the old file stays.
for ext in png svg pdf; do
  echo old > "$dir/full.$ext"
  out=$( (ulimit -f 4; trap '' XFSZ; "$cli" graphic "${moment[@]}" --start 2024/1/1 --out "$dir/full.$ext" 2>&1 >/dev/null); echo "rc=$?")
  [[ "$out" == *"cannot write $dir/full.$ext: File too large"*"rc=1" ]] || { echo "FAILED: full $ext: $out"; fail=1; }
  [ "$(cat "$dir/full.$ext")" = old ] || { echo "FAILED: full.$ext changed"; fail=1; }
done
[ "$(find "$dir" -name '*.tmp*' | wc -l)" = 0 ] || { echo "FAILED: temporary files left"; fail=1; }
exit $fail
