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
"$cli" render "${moment[@]}" --wheel --square --out "$dir/x.png" 2>/dev/null && { echo "FAILED: both --wheel and --square"; fail=1; }
# Without --wheel or --square: the wheel, the common case.
check "$cli" render "${moment[@]}" --out "$dir/default.png" --hints "$dir/default.json"
check grep -q '"name":"Sun","wheel":1' "$dir/default.json"
# --size is the image's side, even where the wheel's own canvas is odd.
png_side() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for n in 800 801 1000; do
  check "$cli" render "${moment[@]}" --size $n --out "$dir/size$n.png"
  [ "$(png_side "$dir/size$n.png")" = "${n}x${n}" ] || { echo "FAILED: --size $n gives $(png_side "$dir/size$n.png")"; fail=1; }
done
grep -q 'viewBox="0 0 800 800"' <("$cli" render "${moment[@]}" --size 800 --out "$dir/s800.svg" && cat "$dir/s800.svg") \
  || { echo "FAILED: svg of --size 800"; fail=1; }
"$cli" render "${moment[@]}" --size 800px --out "$dir/x.png" 2>/dev/null && { echo "FAILED: --size 800px"; fail=1; }
# A drawing that cannot be written: exit 1, the file's own error, no file left
# behind, an old file untouched. A file size limit stands in for a full disk.
for ext in png svg pdf; do
  msg=$( (ulimit -f 8; trap '' XFSZ; "$cli" render "${moment[@]}" --out "$dir/full.$ext" 2>&1 >/dev/null); echo "rc=$?")
  [[ "$msg" == *"cannot write $dir/full.$ext: File too large"*"rc=1" ]] || { echo "FAILED: full $ext: $msg"; fail=1; }
  [ -e "$dir/full.$ext" ] && { echo "FAILED: partial full.$ext left"; fail=1; }
  ls "$dir" | grep -q "^full\.$ext\." && { echo "FAILED: temporary file of full.$ext left"; fail=1; }
done
echo "old" > "$dir/old.png"
(ulimit -f 8; trap '' XFSZ; "$cli" render "${moment[@]}" --out "$dir/old.png" 2>/dev/null) && { echo "FAILED: old.png"; fail=1; }
[ "$(cat "$dir/old.png")" = "old" ] || { echo "FAILED: old.png was changed"; fail=1; }
ln -s /dev/full "$dir/dev.svg"
out=$("$cli" render "${moment[@]}" --out "$dir/dev.svg" 2>&1) && { echo "FAILED: /dev/full accepted"; fail=1; }
[[ "$out" == *"cannot write $dir/dev.svg: "*"not a regular file"* ]] || { echo "FAILED: /dev/full message: $out"; fail=1; }
[ -c /dev/full ] || { echo "FAILED: /dev/full replaced"; fail=1; }
(ulimit -f 8; trap '' XFSZ; "$cli" render "${moment[@]}" --out "$dir/ok.png" --size 100 --hints "$dir/hints.json" 2>/dev/null) \
  && { echo "FAILED: hints that do not fit"; fail=1; }
[ -e "$dir/hints.json" ] && { echo "FAILED: partial hints left"; fail=1; }
# The moments of the wheel must lie inside the ephemeris.
out=$("$cli" render --date 6000/1/1 --zone 0 --out "$dir/y6000.png" 2>&1) && { echo "FAILED: year 6000 drawn"; fail=1; }
[[ "$out" == *"lies outside the ephemeris, which covers"* ]] || { echo "FAILED: year 6000 message: $out"; fail=1; }
"$cli" render "${moment[@]}" --transits 7000/1/1 --out "$dir/t7000.png" 2>/dev/null && { echo "FAILED: transits of 7000"; fail=1; }
out=$("$cli" render "${moment[@]}" --out 2>&1) && { echo "FAILED: --out without a value"; fail=1; }
[[ "$out" == "option --out needs a value"* ]] || { echo "FAILED: --out message: $out"; fail=1; }
"$cli" render "${moment[@]}" --wheel --out "$dir/x.gif" 2>/dev/null && { echo "FAILED: gif accepted"; fail=1; }
"$cli" render "${moment[@]}" --wheel --orientation west --out "$dir/x.png" 2>/dev/null && { echo "FAILED: bad orientation"; fail=1; }
exit $fail
