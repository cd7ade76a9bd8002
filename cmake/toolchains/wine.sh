# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, as `wine PROGRAM ARGUMENTS...` does: the cross build's
# emulator for CTest and for the checks that run the programs. Now and then Wine ends a program
# before it has run, with status 1 and nothing on standard output: when many programs start at
# once, with nothing written at all, and when it cannot set up the program's memory, with only
# its "wine: failed to map the shared user data: ..." on standard error. No program of the
# project ends so (each says something of its own when it ends with 1, and every test program
# prints its heading first), so only such a start is tried again, up to 4 more times; any other
# status, and anything else written, is passed on as it came.
out=$(mktemp) || exit 1
err=$(mktemp) || { rm -f "$out"; exit 1; }
trap 'rm -f "$out" "$err"' EXIT

# Whether standard error holds nothing, or nothing but Wine's words that it could not start.
wine_start_failure() {
  ! grep -qv '^wine: failed to map the shared user data: [0-9a-fA-F]*'"$(printf '\r')"'\{0,1\}$' "$err"
}

attempt=1
while :; do
  wine "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -ne 1 ] || [ -s "$out" ] || ! wine_start_failure || [ "$attempt" -ge 5 ]; then
    break
  fi
  attempt=$((attempt + 1))
  sleep 1
done
cat "$out"
cat "$err" >&2
exit "$status"
