#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sources the bash completion and asks it for completions as bash does (COMP_WORDS and
# COMP_CWORD set, the completion function that `complete -p` names called), in a scratch
# folder of data files, reports, pictures and folders, some with blanks and letters outside
# ASCII in their names. Then checks each companion's option list against its --help: every
# option there, with a value exactly where the help gives one, and no other.
# Usage: check_completion.bash COMPLETION SCRATCH [curvfit-plot BINARY] [curvfit-scan BINARY]
# The files go to a new folder of the run's own under SCRATCH, removed when the run has passed.
set -u
completion=$1
mkdir -p "$2" || exit 1
scratch=$(mktemp -d "$2/run-XXXXXXXX") || exit 1
shift 2

# shellcheck source=../completion/curvfit.bash
source "$completion" || exit 1
mkdir -p "$scratch/sub dir" "$scratch/other" || exit 1
cd "$scratch" || exit 1
touch line.xy "my data.xy" données.xy notes.txt run.dat fit.report "old fit.report" pic.svg \
  README.md "sub dir/inner.xy" other/values.csv

failures=0

# Prints the completions of the command line WORD..., the last word being the one completed,
# sorted and joined by |.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local registered function
  registered=$(complete -p "$1" 2>/dev/null) || {
    echo "(no completion for $1)"
    return
  }
  function=${registered#*-F }
  function=${function%% *}
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  if ((${#COMPREPLY[@]})); then
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|'
  fi
}

# check EXPECTED WORD...: the completions of WORD... are EXPECTED.
check() {
  local expected=$1
  shift
  local found
  found=$(completions "$@")
  if [[ $found != "$expected" ]]; then
    printf 'completing "%s": got   "%s"\n                expected "%s"\n' "$*" "$found" "$expected"
    failures=$((failures + 1))
  fi
}

data='données.xy|line.xy|my data.xy|notes.txt|other|run.dat|sub dir'
reports='fit.report|old fit.report|other|sub dir'
indices='-1|-2|0|1|2|3|4|5'

# curvfit: an index or the data file first; an index there means the four-argument form.
check "$indices|$data" curvfit ""
check "my data.xy" curvfit "my"
check "my data.xy" curvfit "my\\ d"
check "my data.xy" curvfit "\"my d"
check "my data.xy" curvfit "'my d"
check "données.xy" curvfit "do"
check "sub dir/inner.xy" curvfit "sub dir/"
check "$indices" curvfit 0 ""
check "-1|-2" curvfit 0 "-"
check "$data" curvfit -1 2 ""
check "$reports" curvfit -1 2 line.xy ""
check "$reports" curvfit line.xy ""
check "" curvfit 0 1 line.xy out.report ""
check "" curvfit line.xy out.report ""
# A data file of another kind is offered when no file has a data file's extension, but a
# report is never completed to a file of another kind, so as not to lead to writing over it.
check "other/values.csv" curvfit 0 1 "other/"
check "" curvfit 0 1 line.xy "other/"

# curvfit-plot: options, then the report and the picture.
check "$reports" curvfit-plot ""
check "--|--absolute-sigma|--band|--columns|--compact|--data|--font-size|--help|--json|--level|--linear|--log-x|--log-y|--size|--title|--version|--view|--xlabel|--ylabel" curvfit-plot "--"
check "--data" curvfit-plot "--d"
check "confidence|prediction" curvfit-plot --band ""
check "least-squares" curvfit-plot --view "l"
check "$data" curvfit-plot --data ""
check "$data" curvfit-plot --data = ""
check "--data=line.xy" curvfit-plot "--data=li"
check "$reports" curvfit-plot --data line.xy ""
# A column list is typed, not offered; the report follows it.
check "" curvfit-plot --data run.dat --columns ""
check "$reports" curvfit-plot --data run.dat --columns 1,2 ""
check "$reports" curvfit-plot --json ""
check "other|pic.svg|sub dir" curvfit-plot fit.report ""
check "other|pic.svg|sub dir" curvfit-plot --data line.xy --json fit.report ""
check "" curvfit-plot fit.report pic.svg ""
check "$reports" curvfit-plot -- ""

# curvfit-scan: options with their values, then the data file.
check "$data" curvfit-scan ""
check "--columns|--csv" curvfit-scan "--c"
check "" curvfit-scan --columns ""
check "" curvfit-scan --columns=""
check "$data" curvfit-scan --columns time,signal ""
check "$data" curvfit-scan --csv ""
check "-2..-1|-2..-2" curvfit-scan --powers "-2..-"
check "0..0|0..1|0..2|0..3|0..4|0..5" curvfit-scan --powers "0"
check "aicc" curvfit-scan --rank "a"
check "aicc|bic|loo|search" curvfit-scan --rank ""
check "$reports" curvfit-scan --report ""
check "$reports" curvfit-scan --report = ""
check "other|pic.svg|sub dir" curvfit-scan --plot ""
check "" curvfit-scan --threads ""
check "" curvfit-scan --title ""
check "$data" curvfit-scan --title "A fit" --xlabel t ""
check "$data" curvfit-scan --threads 4 --report best.report ""
check "$data" curvfit-scan --powers 0..3 ""
check "" curvfit-scan "other/x"

# A name holding a line feed is offered whole, never as the pieces on either side of it, and a
# piece that is also a file's own name (line.xy here) once: in a folder of its own, each
# candidate shown as printf %q quotes it.
mkdir lf && touch lf/$'new\nline.xy' lf/line.xy lf/$'two\n\nfeeds.report' || exit 1
whole() {
  local expected=$1 found=""
  shift
  completions "$@" >/dev/null
  if ((${#COMPREPLY[@]})); then
    found=$(printf '%q\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
  fi
  if [[ $found != "$expected" ]]; then
    printf 'completing "%s": got   %s\n                expected %s\n' "$*" "$found" "$expected"
    failures=$((failures + 1))
  fi
}
cd lf || exit 1
whole "\$'new\\nline.xy' -1 -2 0 1 2 3 4 5 line.xy" curvfit ""
whole "\$'new\\nline.xy'" curvfit "n"
whole "line.xy" curvfit "l"
whole "\$'new\\nline.xy' line.xy" curvfit-scan ""
whole "\$'two\\n\\nfeeds.report'" curvfit line.xy ""
whole "\$'two\\n\\nfeeds.report'" curvfit-plot ""
cd .. || exit 1
whole "\$'lf/new\\nline.xy' lf/line.xy" curvfit 0 1 "lf/"

# Every option each companion's --help names, and no other, with a value exactly where the
# help gives one ("  --report FILE  ..."); "--" ends the options in every program.
while (($# >= 2)); do
  program=$1
  binary=$2
  shift 2
  list=_${program//-/_}_options
  declare -n options=$list
  help=$("$binary" --help) || {
    echo "$binary --help failed"
    failures=$((failures + 1))
    continue
  }
  documented=()
  # The option lines of the help: indented, beginning with an option, maybe several options
  # separated by commas ("  --title TEXT, --xlabel TEXT  ..."); a value may hold commas and
  # brackets ("--columns X,Y").
  while IFS= read -r line; do
    [[ $line =~ ^\ +-- ]] || continue
    line=${line#"${line%%[! ]*}"}
    while [[ $line =~ ^(--[a-z][a-z-]*)(\ [A-Z]([][A-Z.,]*[]A-Z.])?)?(,\ |\ |$) ]]; do
      if [[ -n ${BASH_REMATCH[2]} ]]; then
        documented+=("${BASH_REMATCH[1]}=")
      else
        documented+=("${BASH_REMATCH[1]}")
      fi
      [[ ${BASH_REMATCH[4]} == ", " ]] || break
      line=${line:${#BASH_REMATCH[0]}}
    done
  done <<<"$help"
  documented+=(--)
  listed=()
  for word in "${options[@]}"; do
    if [[ $word == *=* ]]; then
      listed+=("${word%%=*}=")
    else
      listed+=("$word")
    fi
  done
  want=$(printf '%s\n' "${documented[@]}" | sort)
  have=$(printf '%s\n' "${listed[@]}" | sort)
  if [[ $want != "$have" ]]; then
    echo "the completion's options of $program ($list) differ from its --help" \
      "(a trailing = marks an option with a value):"
    diff <(echo "$want") <(echo "$have") | sed -n 's/^</  in --help only:/p; s/^>/  in the completion only:/p'
    failures=$((failures + 1))
  fi
  unset -n options
done

if ((failures)); then
  echo "$failures failures"
  exit 1
fi
cd / && rm -rf "$scratch"
