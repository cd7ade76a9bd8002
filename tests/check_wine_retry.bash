#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cross build's Wine emulator (cmake/toolchains/wine.sh) against a stand-in for wine put
# first on the path: a start Wine fails before the program runs (status 1 and nothing written,
# or only Wine's "failed to map the shared user data") is tried again, at most 5 times in all;
# a program that ran and ended with status 1, saying anything at all, is passed on at once, its
# bytes as they came.
# Usage: check_wine_retry.bash WINE_SH SCRATCH
# The files go to a new folder of the run's own under SCRATCH, removed when the run has passed.
set -u
wrapper=$1
mkdir -p "$2" || exit 1
scratch=$(mktemp -d "$2/run-XXXXXXXX") || exit 1
mkdir "$scratch/bin" || exit 1

# The stand-in: its first FAILS starts fail as FAILURE says, every later one runs the "program",
# which prints its arguments and ends with status 0. Each start is counted in the file starts.
cat >"$scratch/bin/wine" <<'STAND_IN'
#!/bin/sh
count=$(($(cat "$STARTS" 2>/dev/null || echo 0) + 1))
echo "$count" >"$STARTS"
if [ "$count" -le "$FAILS" ]; then
  case $FAILURE in
  silent) exit 1 ;;
  map) echo "wine: failed to map the shared user data: c0000018" >&2 && exit 1 ;;
  map_crlf) printf 'wine: failed to map the shared user data: c0000017\r\n' >&2 && exit 1 ;;
  said) echo "Cannot open data file line.xy" && exit 1 ;;
  said_after_wine) printf 'wine: failed to map the shared user data: c0000018\nusage\n' >&2
    exit 1 ;;
  other_status) echo "wine: failed to map the shared user data: c0000018" >&2 && exit 2 ;;
  esac
fi
printf 'ran %s\n' "$*"
STAND_IN
chmod +x "$scratch/bin/wine" || exit 1

failures=0
# check FAILURE FAILS STATUS STARTS STDOUT STDERR: the wrapper's status, the starts it made and
# its standard output and error (as printf %q shows them).
check() {
  local failure=$1 fails=$2 status=$3 starts=$4 out=$5 err=$6 got
  rm -f "$scratch/starts"
  PATH="$scratch/bin:$PATH" STARTS="$scratch/starts" FAILS=$fails FAILURE=$failure \
    sh "$wrapper" prog.exe a b >"$scratch/out" 2>"$scratch/err"
  got="$? $(cat "$scratch/starts") $(printf '%q %q' "$(cat "$scratch/out")" "$(cat "$scratch/err")")"
  local want
  want="$status $starts $(printf '%q %q' "$out" "$err")"
  if [[ $got != "$want" ]]; then
    printf '%s failing %s starts: got      %s\n                        expected %s\n' \
      "$failure" "$fails" "$got" "$want"
    failures=$((failures + 1))
  fi
}

map=$'wine: failed to map the shared user data: c0000018'
check silent 2 0 3 "ran prog.exe a b" ""
check map 1 0 2 "ran prog.exe a b" ""
check map 4 0 5 "ran prog.exe a b" ""
check map_crlf 3 0 4 "ran prog.exe a b" ""
# Five starts in all: the last one's words are what the run gives.
check map 9 1 5 "" "$map"
check silent 9 1 5 "" ""
# The program ran, or Wine said more, or the status is not Wine's: passed on at once.
check said 1 1 1 "Cannot open data file line.xy" ""
check said_after_wine 1 1 1 "" "$map"$'\nusage'
check other_status 1 2 1 "" "$map"

if ((failures)); then
  echo "$failures failures"
  exit 1
fi
rm -rf "$scratch"
