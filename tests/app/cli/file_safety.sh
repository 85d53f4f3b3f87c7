#!/usr/bin/env bash
# Chart files never lose a chart: concurrent writers, a count line that does not
# match, damaged backups, odd and read-only files, impossible values.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }
check() { if [[ "$3" != *"$2"* ]]; then bad "$1: expected '$2' in: $3"; else ok "$1"; fi; }
add() {
  local file=$1 name=$2
  shift 2
  "$cli" file add "$file" --name "$name" --date 2000/1/1 --time 12:00 --lat "44N3 7" --lon "123W5 12" --zone 8 "$@"
}
charts() { "$cli" file list "$1" 2>/dev/null | tail -n 1; }

# Twenty writers at once: every chart arrives.
"$cli" file new busy.hcx >/dev/null
pids=()
for i in $(seq 1 20); do
  add busy.hcx "Writer $i" >/dev/null 2>"err$i.txt" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
[ "$failed" = 0 ] && ok "twenty writers succeed" || bad "$failed writers failed: $(cat err*.txt)"
check "twenty writers leave twenty charts" "20 charts" "$(charts busy.hcx)"
[ ! -e busy.hcx.lock ] && ok "no lock file left" || bad "lock file left"

# A count line that says fewer (or none) than the file holds.
"$cli" file new two.hcx >/dev/null
add two.hcx A >/dev/null
add two.hcx B >/dev/null
cp two.hcx good.hcx
for count in 1 0 3; do
  cp good.hcx two.hcx
  sed -i "1s/^2/$count/" two.hcx
  cp two.hcx before.hcx
  "$cli" file list two.hcx >/dev/null 2>err.txt
  code=$?
  [ "$code" = 1 ] && ok "count $count: list exits 1" || bad "count $count: list exit $code"
  check "count $count: list says so" "not completely read" "$(cat err.txt)"
  add two.hcx C >/dev/null 2>err.txt
  code=$?
  [ "$code" = 1 ] && ok "count $count: add refused" || bad "count $count: add exit $code"
  check "count $count: add names the fault" "does not read completely" "$(cat err.txt)"
  cmp -s two.hcx before.hcx && ok "count $count: file unchanged" || bad "count $count: file changed"
  printf 'Old\r\n1976/7/4\r\n12:00\r\nPlace\r\n44N3 7\r\n123W5 12\r\n5\r\nZone +5\r\n' > old.cht
  "$cli" file import two.hcx old.cht >/dev/null 2>&1
  cmp -s two.hcx before.hcx && ok "count $count: import leaves the file" || bad "count $count: import changed it"
done

# Backups: a damaged file is not copied over a good backup, a damaged backup is not restored.
cp good.hcx two.hcx
"$cli" file backup two.hcx >/dev/null || bad "backup of a good file"
cp two.bak goodbak
sed -i '1s/^2/1/' two.hcx
"$cli" file backup two.hcx >/dev/null 2>err.txt && bad "backup of a damaged file succeeded" || ok "backup of a damaged file refused"
cmp -s two.bak goodbak && ok "good backup kept" || bad "good backup replaced"
cp good.hcx two.hcx
printf 'garbage\x01\x02' > two.bak
"$cli" file restore two.hcx >/dev/null 2>err.txt && bad "restore of a damaged backup succeeded" || ok "damaged backup refused"
cmp -s two.hcx good.hcx && ok "restore refused leaves the file" || bad "restore replaced the file"

# Not a chart file at all, or far too large.
"$cli" file list /dev/zero >/dev/null 2>err.txt
[ $? = 1 ] && ok "/dev/zero refused" || bad "/dev/zero"
check "/dev/zero message" "not a regular file" "$(cat err.txt)"
truncate -s 1073741825 huge.hcx
timeout 10 "$cli" file list huge.hcx >/dev/null 2>err.txt
check "huge file refused" "at most 1 GiB" "$(cat err.txt)"

# A read-only file is not rewritten.
cp good.hcx ro.hcx
chmod 444 ro.hcx
add ro.hcx C >/dev/null 2>err.txt
[ $? = 1 ] && ok "read-only add refused" || bad "read-only add"
check "read-only message" "read-only" "$(cat err.txt)"
cmp -s ro.hcx good.hcx && ok "read-only file unchanged" || bad "read-only file changed"

# Values chart entry would refuse: reported by line, skipped in batches, an error alone.
cp good.hcx vals.hcx
add vals.hcx C >/dev/null
sed -i '33s/.*/95N0 0\r/' vals.hcx   # B's latitude
"$cli" chart --file vals.hcx --all >out.txt 2>err.txt
[ $? = 1 ] && ok "batch with a bad chart exits 1" || bad "batch exit"
check "batch names file and line" "vals.hcx, line 33" "$(cat err.txt)"
[ "$(wc -l <out.txt)" = 2 ] && ok "batch casts the two good charts" || bad "batch output: $(cat out.txt)"
"$cli" chart --file vals.hcx --chart B >/dev/null 2>err.txt
[ $? = 2 ] && ok "bad chart alone is an error" || bad "bad chart alone"
check "bad chart alone names the line" "vals.hcx, line 33" "$(cat err.txt)"
add vals.hcx D >/dev/null 2>&1 && ok "a bad chart does not stop adding" || bad "add next to a bad chart"
check "the bad chart is kept" "95N0 0" "$("$cli" file list vals.hcx 2>/dev/null)"
"$cli" render --file vals.hcx --chart B --out bad.png >/dev/null 2>err.txt
[ $? = 2 ] && ok "render refuses the bad chart" || bad "render of a bad chart"
check "render names the line" "vals.hcx, line 33" "$(cat err.txt)"
[ ! -e bad.png ] && ok "render wrote nothing" || bad "render wrote a picture of a bad chart"

# Dates are read whole as everywhere on the command line.
"$cli" file add dates.hcx --name X --date 2024/2/31 --time 12:00 --lat "44N3 7" --lon "123W5 12" --zone 8 >/dev/null 2>err.txt
[ $? = 2 ] && ok "file add refuses 31 February" || bad "file add took 31 February"
"$cli" file add dates.hcx --name X --date "2024/6/21 junk" --time 12:00 --lat "44N3 7" --lon "123W5 12" --zone 8 >/dev/null 2>err.txt
[ $? = 2 ] && ok "file add refuses trailing text" || bad "file add took trailing text"

# A chart outside the ephemeris is skipped in a batch with the supported range
# ('file add' refuses it, so it comes from a file written elsewhere).
rec() { printf '%s\r\n1\r\n\r\n\r\n\r\n0\r\nP\r\n%s\r\n1\r\n1\r\n12:00\r\n8\r\nZ\r\n44N3 7\r\n123W5 12\r\nTrue\r\n\r\nScientific\r\n' "$1" "$2"; }
{ printf '2\r\n'; rec Near 2000; rec Far 6000; } > far.hcx
"$cli" chart --file far.hcx --all --date-order scientific >out.txt 2>err.txt
[ $? = 1 ] && ok "batch with a chart outside the ephemeris exits 1" || bad "batch exit outside the ephemeris"
check "batch names the supported range" "outside the ephemeris" "$(cat err.txt)"
[ "$(wc -l <out.txt)" = 1 ] && ok "batch casts the chart inside" || bad "batch output: $(cat out.txt)"
exit $fail
