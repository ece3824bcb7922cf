#!/usr/bin/env bash
# The English translation against the sources.
#   translations.sh check   fails when a text the program shows has no finished English translation, or the
#                           file keeps one the sources no longer have (lupdate runs on a copy; the file stays)
#   translations.sh update  brings the texts of the sources into the file, new ones marked unfinished, for
#                           Qt Linguist (linguist translations/kelvo-lpt_en.ts) or an editor
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
file=translations/kelvo-lpt_en.ts
sources=(app diagram panel script exec files port platform)
run_lupdate() { "$lupdate" -silent -I . -locations none -source-language ru -target-language en "${sources[@]}" "$@"; }

case "${1:-check}" in
update)
  run_lupdate -no-obsolete -ts "$file"
  grep -c 'type="unfinished"' "$file" | sed 's/$/ texts to translate/'
  ;;
check)
  copy=$(mktemp --suffix=.ts)
  trap 'rm -f "$copy"' EXIT
  cp "$file" "$copy"
  run_lupdate -ts "$copy"
  if grep -qE 'type="(unfinished|obsolete|vanished)"' "$copy"; then
    echo "$file is out of date with the sources:"
    python3 - "$copy" <<'PY'
import sys, xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        kind = message.find("translation").get("type")
        if kind in ("unfinished", "obsolete", "vanished"):
            print(f"  {kind}: {context.findtext('name')}: {message.findtext('source')!r}")
PY
    echo "Run: bash scripts/translations.sh update, then translate what it marks unfinished"
    exit 1
  fi
  echo "every text has its English translation"
  ;;
*)
  echo "usage: translations.sh [check|update]" >&2
  exit 2
  ;;
esac
