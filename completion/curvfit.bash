# SPDX-License-Identifier: MIT
# Bash completion for curvfit, curvfit-plot and curvfit-scan: their options, and data files,
# reports and pictures where each program expects one. Installed as
# share/bash-completion/completions/curvfit, with the companions' names linked to it.

# The companions' options, one word each: the option alone, or OPTION=KIND when it takes a
# value, KIND saying what to offer for the value (see _curvfit_offer). A new option is one
# more word here; a test checks these lists against each program's --help.
_curvfit_plot_options=(--data=data --columns=columns --absolute-sigma --json --title=text
  --xlabel=text --ylabel=text --log-x --log-y --linear --band=band --level=number --view=view
  --size=text --font-size=number --compact --help --version --)
_curvfit_scan_options=(--csv --json --powers=powers --rank=rank --report=new-report --plot=new-svg
  --threads=number --columns=columns --absolute-sigma --title=text --xlabel=text
  --ylabel=text --help --version --)
# What each argument that is no option is, in order.
_curvfit_plot_operands=(report new-svg)
_curvfit_scan_operands=(data)

# The word as typed without its quoting: an opening quote, and backslashes before a character
# ("my\ da" and "'my da" are both the name "my da"), as bash quotes the names it completes.
_curvfit_dequote() {
  local word=$1 plain="" i
  case $word in
  \'*) printf '%s' "${word#\'}" && return ;;
  \"*) word=${word#\"} ;;
  esac
  for ((i = 0; i < ${#word}; i++)); do
    if [[ ${word:i:1} == \\ ]]; then
      ((i++))
    fi
    plain+=${word:i:1}
  done
  printf '%s' "$plain"
}

# Prints the names of the files and folders that begin with CUR, each ended by a NUL, as
# bash's own list (compgen -f) has them, but each whole: that list gives one name a line, so
# a name holding a line feed comes apart into lines that are not its name. Such names are
# taken whole from the folder, and their pieces dropped from the list (a piece that is also a
# file's own name stays once).
_curvfit_file_names() {
  local cur=$1 name piece i
  local listed=() whole=() pieces
  mapfile -t listed < <(compgen -f -- "$cur")
  # A word that begins with ~ is bash's to expand: compgen writes its names so, as typed.
  if [[ $cur != "~"* ]]; then
    local restore
    restore=$(shopt -p nullglob dotglob)
    shopt -s nullglob dotglob
    whole=("$cur"*$'\n'*)
    eval "$restore"
  fi
  for name in "${whole[@]}"; do
    mapfile -t pieces <<<"$name"
    for piece in "${pieces[@]}"; do
      for i in "${!listed[@]}"; do
        if [[ ${listed[i]} == "$piece" ]]; then
          unset 'listed[i]'
          break
        fi
      done
    done
  done
  for name in "${listed[@]}" "${whole[@]}"; do
    printf '%s\0' "$name"
  done
}

# Sets COMPREPLY to what fits CUR for a value of KIND: data (data files: .xy, .dat, .txt),
# report (.report files), new-report and new-svg (a report or a picture to write: existing
# ones of that kind), powers (every range LO..HI), band and view (the words each takes), or
# nothing for any other kind (text, number, columns). Folders are offered with files, so that one can walk into them. Where no
# file has the extension of a file to read, every file is offered; a file to write is never
# offered but one of its kind, so that completion does not lead to writing over a data file.
_curvfit_offer() {
  local kind=$1 cur=$2
  COMPREPLY=()
  local extensions fallback=1
  case $kind in
  data) extensions="xy dat txt" ;;
  report) extensions="report" ;;
  new-report) extensions="report" fallback=0 ;;
  new-svg) extensions="svg" fallback=0 ;;
  band | view)
    local words="confidence prediction"
    [[ $kind == view ]] && words="least-squares both"
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    return
    ;;
  powers)
    local ranges=() low high
    for low in -2 -1 0 1 2 3 4 5; do
      for ((high = low; high <= 5; high++)); do
        ranges+=("$low..$high")
      done
    done
    mapfile -t COMPREPLY < <(compgen -W "${ranges[*]}" -- "$cur")
    return
    ;;
  rank)
    mapfile -t COMPREPLY < <(compgen -W "aicc bic loo search" -- "$cur")
    return
    ;;
  *) return ;;
  esac
  compopt -o filenames 2>/dev/null
  cur=$(_curvfit_dequote "$cur")
  local name extension lower matched=() folders=() others=()
  while IFS= read -r -d '' name; do
    if [[ -d $name ]]; then
      folders+=("$name")
      continue
    fi
    lower=${name,,}
    for extension in $extensions; do
      if [[ $lower == *."$extension" ]]; then
        matched+=("$name")
        continue 2
      fi
    done
    others+=("$name")
  done < <(_curvfit_file_names "$cur")
  if ((${#matched[@]} == 0 && fallback)); then
    matched=("${others[@]}")
  fi
  COMPREPLY=("${folders[@]}" "${matched[@]}")
}

# curvfit [min_index max_index] inputfile outputfile: the first argument is an index or the data
# file; an index there means the four-argument form.
_curvfit() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local indices="-2 -1 0 1 2 3 4 5"
  local first=${COMP_WORDS[1]}
  local kind
  if ((COMP_CWORD == 1)); then
    _curvfit_offer data "$cur"
    local index
    while IFS= read -r index; do
      COMPREPLY+=("$index")
    done < <(compgen -W "$indices" -- "$cur")
    return
  fi
  if [[ $first =~ ^[-+]?[0-9]+$ ]]; then
    case $COMP_CWORD in
    2) mapfile -t COMPREPLY < <(compgen -W "$indices" -- "$cur") && return ;;
    3) kind=data ;;
    4) kind=new-report ;;
    *) kind=none ;;
    esac
  else
    case $COMP_CWORD in
    2) kind=new-report ;;
    *) kind=none ;;
    esac
  fi
  _curvfit_offer "$kind" "$cur"
}

# The kind of OPTION's value in the list named LIST ("" when it takes none, "unknown" when it
# is not one of them).
_curvfit_option_kind() {
  local -n options=$1
  local option=$2 word
  for word in "${options[@]}"; do
    if [[ $word == "$option" ]]; then
      echo ""
      return
    elif [[ $word == "$option="* ]]; then
      echo "${word#*=}"
      return
    fi
  done
  echo unknown
}

# The companions: options first or among the operands, a value after an option that takes one
# (as the next word or after =), and everything after -- an operand.
_curvfit_companion() {
  local options=$1 operands=$2
  local -n operand_kinds=$operands
  local cur=${COMP_WORDS[COMP_CWORD]}
  local i word kind operand=0 options_done=0
  COMPREPLY=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((options_done)) || [[ $word != -?* ]]; then
      ((operand++))
      continue
    fi
    if [[ $word == -- ]]; then
      options_done=1
      continue
    fi
    kind=$(_curvfit_option_kind "$options" "${word%%=*}")
    if [[ $word == *=* || $kind == "" || $kind == unknown ]]; then
      continue
    fi
    # The value: the next word, or the one after an = that bash split off.
    if [[ ${COMP_WORDS[i + 1]} == = ]]; then
      ((i++))
      if ((i == COMP_CWORD)); then
        _curvfit_offer "$kind" ""
        return
      fi
    fi
    ((i++))
    if ((i == COMP_CWORD)); then
      _curvfit_offer "$kind" "$cur"
      return
    fi
  done
  # A value written with = in the word being completed (when = does not split words): the
  # candidates keep the option before them.
  if ((!options_done)) && [[ $cur == --*=* ]]; then
    kind=$(_curvfit_option_kind "$options" "${cur%%=*}")
    _curvfit_offer "$kind" "${cur#*=}"
    COMPREPLY=("${COMPREPLY[@]/#/${cur%%=*}=}")
    return
  fi
  if ((!options_done)) && [[ $cur == -* ]]; then
    local -n option_words=$options
    mapfile -t COMPREPLY < <(compgen -W "${option_words[*]%%=*}" -- "$cur")
    return
  fi
  _curvfit_offer "${operand_kinds[operand]:-none}" "$cur"
}

_curvfit_plot() { _curvfit_companion _curvfit_plot_options _curvfit_plot_operands; }
_curvfit_scan() { _curvfit_companion _curvfit_scan_options _curvfit_scan_operands; }

complete -F _curvfit curvfit
complete -F _curvfit_plot curvfit-plot
complete -F _curvfit_scan curvfit-scan
