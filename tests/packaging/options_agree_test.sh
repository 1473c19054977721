#!/usr/bin/env bash
# velmora-cli names its options in three places besides its parser: --help,
# the manual page and the bash completion. This checks that all three name
# the same ones, so that an option added to the tool shows up in each.
# Usage: options_agree_test.sh VELMORA_CLI MANUAL_PAGE COMPLETION_SCRIPT
set -uo pipefail
cli=$1 manual=$2 completion=$3

framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
  echo "bash-completion is not installed (scripts/install-deps)" >&2
  exit 77
fi

sorted() { tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort -u | paste -sd' '; }

# --help: the names before the description column of the options' rows.
from_help=$("$cli" --help | sed -n '/^Options:/,/^$/p' | grep '^  -' | cut -c1-21 |
  grep -oE '(^|[ ,])--?[a-z-]*' | tr -d ' ,' | sorted)

# The manual page: the tagged lines of its OPTIONS section, "\-" read as "-".
from_manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" |
  awk 'tagged { print; tagged = 0 } /^\.TP/ { tagged = 1 }' | sed 's/\\-/-/g' |
  grep -oE '(^|[ "])--?[a-z-]*' | tr -d ' "' | sorted)

# The completion: what it offers after the command name and a "-".
from_completion=$(
  set +u
  # shellcheck disable=SC1090
  source "$framework"
  source "$completion"
  COMP_WORDS=(velmora-cli -)
  COMP_CWORD=1
  COMP_LINE="velmora-cli -"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _velmora_cli velmora-cli - velmora-cli
  printf '%s ' "${COMPREPLY[@]}" | sorted
)

failed=0
for source in manual completion; do
  var=from_$source
  if [[ ${!var} != "$from_help" ]]; then
    echo "FAIL: --help names '$from_help', the $source '${!var}'" >&2
    failed=1
  fi
done
[[ -n $from_help ]] || { echo "FAIL: no options found in --help" >&2; failed=1; }
exit $failed
