# What the guest tests' host checks share, sourced by their check.sh after setting run (the run folder):
# the console without carriage returns, pass/fail counting, each case's output, exit status and refusal.
tr -d '\r' <"$run/console.log" >"$run/console.txt"
failures=0
pass() { echo "  ok   $*"; }
fail() {
  echo "  FAIL $*"
  failures=$((failures + 1))
}

# What a case printed: case_lines NAME out|err
case_lines() { awk -v name="$1" -v tag="@@$2" '
  $1 == "@@case" && $2 == name { inside = 1; next }
  $1 == "@@end" && $2 == name { inside = 0 }
  inside && $1 == tag { sub(/^@@[a-z]+ /, ""); print }' "$run/console.txt"; }
case_rc() { sed -n "s/^@@case $1 rc=\([0-9]*\)\$/\1/p" "$run/console.txt"; }

# Each refusal: exit 2, its own reason and fix from the driver library, then lptrun's own message.
refusal() {
  local name=$1 reason=$2 fix=$3 rc err
  rc=$(case_rc "$name")
  err=$(case_lines "$name" err)
  if [ "$rc" = 2 ] && grep -qxF "inpout32: $reason" <<<"$err" && grep '^inpout32: fix: ' <<<"$err" | grep -qF "$fix" &&
    grep -qxF "lptrun: Cannot load input32.dll. This program will be terminated." <<<"$err"; then
    pass "$name: exit 2, \"$reason\""
  else
    fail "$name: wanted exit 2, \"$reason\" and \"$fix\"; got exit ${rc:-none}:"
    sed 's/^/         /' <<<"$err"
  fi
}
expect_rc() {
  local name=$1 want=$2 rc
  rc=$(case_rc "$name")
  if [ "$rc" = "$want" ]; then
    pass "$name: exit $want"
  else
    fail "$name: exit ${rc:-none}, wanted $want"
    case_lines "$name" err | sed 's/^/         /'
  fi
}

expect_line() {
  local name=$1 line=$2
  if case_lines "$name" out | grep -qxF "$line"; then pass "$name: \"$line\""; else fail "$name: no line \"$line\""; fi
}

