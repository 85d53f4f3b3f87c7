#!/bin/bash
# quorvel-cli chart --all --threads: 1 to the number of cores, refused otherwise
# with a message; every accepted count casts every chart alike.
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! "$@"; then echo "FAILED: $*"; fail=1; fi; }
cores=$(nproc)
file="$dir/c.hcx"
check "$cli" file new "$file" >/dev/null
for i in 1 2 3 4 5 6; do
    check "$cli" file add "$file" --name "C$i" --date "199$i/$i/1$i" --time "1$i:0$i" --zone 0 \
        --lat "51N28 0" --lon "0W0 0" --place Greenwich >/dev/null
done
check "$cli" chart --file "$file" --all --threads 1 > "$dir/one.txt"
check "$cli" chart --file "$file" --all --threads "$cores" > "$dir/all.txt"
check cmp -s "$dir/one.txt" "$dir/all.txt"
check test "$(wc -l < "$dir/one.txt")" -eq 6
for bad in -1 0 $((cores + 1)) 100000 2x ""; do
    out=$("$cli" chart --file "$file" --all --threads "$bad" 2>&1 >/dev/null)
    status=$?
    if [ $status -ne 2 ]; then echo "FAILED: --threads '$bad' gave status $status"; fail=1; fi
    case "$out" in *"from 1 to $cores"*) ;; *) echo "FAILED: --threads '$bad' said: $out"; fail=1 ;; esac
done
exit $fail
