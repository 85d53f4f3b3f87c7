#!/usr/bin/env bash
# The build installed into a staging folder (DESTDIR) runs from there: the
# programs, manual pages, icons, metadata and completion are in place, and the
# installed quorvel-cli finds its data under the install prefix, never in the
# source tree (with the staged glyph font removed it says the font is missing).
set -u
build="$1"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail=0
check() { if [[ "$3" != *"$2"* ]]; then echo "FAIL $1: expected '$2' in: $3"; fail=1; else echo "ok   $1"; fi; }
have() { if [ -e "$stage/usr/$1" ]; then echo "ok   $1"; else echo "FAIL missing $1"; fail=1; fi; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null || { echo "FAIL install"; exit 1; }
for f in bin/quorvel bin/quorvel-cli share/quorvel/Info.txt share/quorvel/fonts/AstroKV.ttf \
         share/man/man1/quorvel.1 share/man/man1/quorvel-cli.1 share/applications/quorvel.desktop \
         share/metainfo/org.quorvel.Quorvel.metainfo.xml share/mime/packages/quorvel.xml \
         share/icons/hicolor/scalable/apps/quorvel.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-quorvel-chart.svg \
         share/bash-completion/completions/quorvel-cli; do
  have "$f"
done
for s in 16 32 48 64 128 256; do have "share/icons/hicolor/${s}x${s}/apps/quorvel.png"; done
# The sound module, where the program looks for it beside itself.
[ -n "$(find "$stage/usr/lib" -path '*/quorvel/libquorvel_sound.so' 2>/dev/null)" ] && echo "ok   sound module" \
  || { echo "FAIL missing the sound module under lib/"; fail=1; }
check "manual page from --help" "quorvel-cli file export FILE.hcx" "$(cat "$stage/usr/share/man/man1/quorvel-cli.1")"
bash -n "$stage/usr/share/bash-completion/completions/quorvel-cli" && echo "ok   completion parses" || fail=1

# Run from a copy elsewhere, so nothing of the build tree is near it.
run="$stage/elsewhere"
cp -a "$stage/usr" "$run"
cli="$run/bin/quorvel-cli"
moment=(--date 1990/4/15 --time 14:20 --tz Europe/Paris --lat "48N51 24" --lon "2E21 8")
err=$(cd "$stage" && "$cli" render "${moment[@]}" --wheel --out "$stage/w.png" 2>&1)
[ -s "$stage/w.png" ] && echo "ok   installed render" || { echo "FAIL installed render: $err"; fail=1; }
[[ "$err" != *"AstroKV was not found"* ]] && echo "ok   font found under the prefix" || { echo "FAIL font: $err"; fail=1; }
rm "$run/share/quorvel/fonts/AstroKV.ttf"
err=$(cd "$stage" && "$cli" render "${moment[@]}" --wheel --out "$stage/w2.png" 2>&1)
check "no fallback to the source tree" "AstroKV was not found" "$err"
check "installed file commands" "quorvel-cli file export" "$("$cli" file --help)"
exit $fail
