#!/usr/bin/env bash
# Drives velmora-cli's bash completion the way bash does (COMP_WORDS split at
# blanks and at "=", the cursor at the end of the line) and compares what it
# offers with what the tool would accept there.
# Usage: completion_test.sh COMPLETION_SCRIPT
set -uo pipefail

framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
  echo "bash-completion is not installed (scripts/install-deps)" >&2
  exit 77
fi
# The framework reads variables before it sets them.
set +u
# shellcheck disable=SC1090
source "$framework"
source "$1"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch code.txt letter.txt 'my letter.txt'
mkdir drafts

# Each case: the line typed so far | what completion should offer, sorted.
cases=(
  "velmora-cli |cipher decode"
  "velmora-cli c|cipher"
  "velmora-cli de|decode"
  "velmora-cli -|-- --code-file --help --lines --output --strong --version -h -o"
  "velmora-cli --code-file code.txt |cipher decode"
  "velmora-cli -o out.txt --code-file=code.txt d|decode"
  "velmora-cli -- c|cipher"
  "velmora-cli cipher -|-- --code-file --lines --output --strong -o"
  "velmora-cli decode -|-- --code-file --output -o"
  "velmora-cli cipher --lines --code-file code.txt -|-- --output --strong -o"
  "velmora-cli cipher --strong --lines -|-- --code-file --output -o"
  "velmora-cli decode --output=x.txt -|-- --code-file"
  "velmora-cli cipher --code-file |code.txt drafts letter.txt my letter.txt"
  "velmora-cli cipher --code-file l|letter.txt"
  "velmora-cli cipher --code-file=c|code.txt"
  "velmora-cli decode --output=d|drafts"
  "velmora-cli decode -o m|my letter.txt"
  "velmora-cli cipher --code-file code.txt le|letter.txt"
  "velmora-cli cipher --code-file code.txt letter.txt |"
  "velmora-cli cipher letter.txt -- |"
  "velmora-cli --help |"
  "velmora-cli cipher --version -|"
  "velmora-cli frob |"
  "velmora-cli --lines=x |"
)

failed=0
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  # bash splits the line at blanks and makes "=" a word of its own.
  read -r -a typed <<<"${line//=/ = }"
  [[ $line == *" " ]] && typed+=("")
  COMP_WORDS=("${typed[@]}")
  COMP_CWORD=$((${#typed[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _velmora_cli velmora-cli "${typed[COMP_CWORD]}" "${typed[COMP_CWORD - 1]}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' offered '$got', expected '$expected'" >&2
    failed=1
  fi
done
exit $failed
