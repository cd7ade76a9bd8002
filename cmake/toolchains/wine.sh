# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, as `wine PROGRAM ARGUMENTS...` does: the cross build's
# emulator for CTest and for the checks that run the programs. When many programs start at once,
# Wine now and then ends one before it has run, with status 1 and not a byte written. No program
# of the project ends so (each says something when it ends with 1, and every test program
# prints its heading first), so only such a start is tried again, up to 4 more times; any other
# status, and anything written, is passed on as it came.
out=$(mktemp) || exit 1
err=$(mktemp) || { rm -f "$out"; exit 1; }
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
  wine "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -ne 1 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -ge 5 ]; then
    break
  fi
  attempt=$((attempt + 1))
  sleep 1
done
cat "$out"
cat "$err" >&2
exit "$status"
