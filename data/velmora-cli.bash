# bash completion for velmora-cli                          -*- shell-script -*-
#
# Completes the command (cipher or decode), the options each command takes,
# and file names where a file is expected. Options may come before or after
# the command, as the tool accepts them anywhere.

_velmora_cli() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --code-file | -o | --output)
            _filedir
            return
            ;;
    esac
    $split && return

    # What the words before the cursor already say.
    local command="" input="" code_file="" output="" lines="" strong="" ended="" i word
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ -z $ended && $word == -?* ]]; then
            case $word in
                --) ended=1 ;;
                -h | --help | --version) return ;;
                --lines) lines=1 ;;
                --strong) strong=1 ;;
                --code-file=*) code_file=1 ;;
                --output=*) output=1 ;;
                --code-file) code_file=1 i=$((i + 1)) ;;
                -o | --output) output=1 i=$((i + 1)) ;;
                *) return ;; # refused by the tool: nothing fits after it
            esac
        elif [[ -z $command ]]; then
            command=$word
        else
            input=$word
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        local options=()
        [[ -z $command ]] && options+=(-h --help --version)
        [[ -z $code_file ]] && options+=(--code-file)
        [[ -z $output ]] && options+=(-o --output)
        [[ -z $lines && $command != decode ]] && options+=(--lines)
        [[ -z $strong && $command != decode ]] && options+=(--strong)
        options+=(--)
        COMPREPLY=($(compgen -W '${options[*]}' -- "$cur"))
        return
    fi

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'cipher decode' -- "$cur"))
    elif [[ -z $input && ($command == cipher || $command == decode) ]]; then
        _filedir
    fi
} &&
    complete -F _velmora_cli velmora-cli
