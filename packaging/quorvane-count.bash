# bash completion for quorvane-count: commands, options, and the named dates
# of the Day.TXT the tool reads (the settings file's [File] Day path, else the
# data folder's Day.TXT, else the one shipped with the program).

_quorvane_count_data_folder()
{
    printf '%s\n' "${XDG_DATA_HOME:-$HOME/.local/share}/KELMBRAT/Quorvane"
}

# Prints the file's text as UTF-8: with a byte-order mark as marked, else as
# UTF-8 when it is valid, else as CP932.
_quorvane_count_text()
{
    local file=$1 head
    [[ -f $file && -r $file ]] || return 0
    head=$(od -An -tx1 -N3 -- "$file" 2>/dev/null | tr -d ' \n')
    case $head in
        efbbbf*) tail -c +4 -- "$file" ;;
        fffe*|feff*) iconv -f UTF-16 -t UTF-8 -- "$file" 2>/dev/null ;;
        *) if iconv -f UTF-8 -t UTF-8 -- "$file" >/dev/null 2>&1; then
               cat -- "$file"
           else
               iconv -f CP932 -t UTF-8 -- "$file" 2>/dev/null
           fi ;;
    esac
}

# The Day.TXT path: after --day FILE or --data DIR on the line, else as the
# tool finds it.
_quorvane_count_day_file()
{
    local i folder settings path
    for (( i = 1; i < ${#COMP_WORDS[@]} - 1; i++ )); do
        case ${COMP_WORDS[i]} in
            --day) path=${COMP_WORDS[i+1]} ;;
            --data) [[ -z $path ]] && folder=${COMP_WORDS[i+1]} ;;
        esac
    done
    path=${path/#\~/$HOME}
    folder=${folder/#\~/$HOME}
    if [[ -n $path ]]; then printf '%s\n' "$path"; return; fi
    if [[ -n $folder ]]; then printf '%s\n' "$folder/Day.TXT"; return; fi
    folder=$(_quorvane_count_data_folder)
    settings=$folder/Quorvane.INI
    if [[ -r $settings ]]; then
        path=$(_quorvane_count_text "$settings" | tr -d '\r' | awk '
            /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t\[\]]/, "", section); next }
            section == "file" && tolower(substr($0, 1, index($0, "=") - 1)) ~ /^[ \t]*day[ \t]*$/ {
                print substr($0, index($0, "=") + 1); exit }')
    fi
    if [[ -n $path && -f $path ]]; then printf '%s\n' "$path"; return; fi
    if [[ -f $folder/Day.TXT ]]; then printf '%s\n' "$folder/Day.TXT"; return; fi
    local program
    program=$(type -P quorvane-count) || return 0
    program=$(readlink -f -- "$program")
    printf '%s\n' "${program%/*}/../share/quorvane/Day.TXT"
}

# The names of the named dates: the text before the first comma of each line,
# comments ("#" to the end of the line) and blanks at both ends dropped.
_quorvane_count_names()
{
    _quorvane_count_text "$(_quorvane_count_day_file)" | tr -d '\r' | awk '
        { sub(/#.*/, ""); n = index($0, ","); if (n == 0) next
          name = substr($0, 1, n - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
          if (name != "") print name }'
}

_quorvane_count()
{
    local cur prev words cword
    _init_completion || return

    # The options of each command and those common to all, as quorvane-count's
    # table of options has them (tests/cli/OptionTableTest.cpp holds this
    # list to it); conflicts: pairs that one command refuses together.
    local -A command_options=(
        [count]="--count-start-day --ignore-national --json --era"
        [list]="--era --json --ignore-national"
        [after]="--era --json --ignore-national"
        [is-rest]="--json --ignore-national"
        [days]="--rest-only --json --era --ignore-national"
        [check]=""
        [batch]="--input --after --json --era --count-start-day --ignore-national"
        [ics]="--include-weekly --working-days --ignore-national"
        [import-ics]="--working-days --write --ignore-national"
        [summary]="--fiscal --start-month --hours --json --csv --era --ignore-national"
        [verify-holidays]="--names --json --write"
        [calendar]="--output --fiscal --start-month --hours --title --paper --portrait --ignore-national"
    )
    local common_options="--data --day --specialday --holiday --syunbun --syuubun --help --version"
    local value_options="--output --title --paper --input --start-month --hours --data --day --specialday --holiday --syunbun --syuubun"
    local conflicts="batch:--after:--count-start-day summary:--json:--csv"
    local commands="count list after is-rest days check batch ics import-ics summary verify-holidays calendar"

    case $prev in
        --start-month) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 10 11 12" -- "$cur")); return ;;
        --hours) COMPREPLY=($(compgen -W "7:30 7:45 8:00" -- "$cur")); return ;;
        --data) _filedir -d; return ;;
        --output) _filedir '@(pdf|png|svg|PDF|PNG|SVG)'; return ;;
        --paper) COMPREPLY=($(compgen -W "a4 a3" -- "$cur")); return ;;
        --start-month) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 10 11 12" -- "$cur")); return ;;
        --hours|--title) return ;;
        --holiday|--specialday|--syunbun|--syuubun|--day|--input) _filedir; return ;;
    esac
    # --input=FILE and the like.
    if [[ $cur == --*=* ]]; then
        local option=${cur%%=*}
        cur=${cur#*=}
        case $option in
            --data) _filedir -d ;;
            --holiday|--specialday|--syunbun|--syuubun|--day|--input) _filedir ;;
            --output) _filedir '@(pdf|png|svg|PDF|PNG|SVG)' ;;
            --paper) COMPREPLY=($(compgen -W "a4 a3" -- "$cur")) ;;
        esac
        return
    fi

    local i command="" position=0 ended="" given=" "
    for (( i = 1; i < cword; i++ )); do
        if [[ -z $ended ]]; then
            case ${words[i]} in
                --) ended=1; continue ;;
                --*=*) given+="${words[i]%%=*} "; continue ;;
                --*) given+="${words[i]} "
                     [[ " $value_options " == *" ${words[i]} "* ]] && (( i++ ))
                     continue ;;
                -[a-zA-Z]*) continue ;;
            esac
        fi
        if [[ -z $command ]]; then command=${words[i]}; else (( position++ )); fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        local options="$common_options ${command_options[$command]} -h" option pair first second
        # Leave out an option that conflicts with one already given.
        for pair in $conflicts; do
            IFS=: read -r pair first second <<<"$pair"
            [[ $pair == "$command" ]] || continue
            [[ $given == *" $first "* ]] && options=${options/$second/}
            [[ $given == *" $second "* ]] && options=${options/$first/}
        done
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case $command in
        import-ics)
            [[ $position -eq 0 ]] && _filedir '@(ics|ICS)' ;;
        verify-holidays)
            # The published list: a CSV file.
            [[ $position -eq 0 ]] && _filedir '@(csv|CSV)' ;;
        list|ics|summary|calendar)
            # Years: this year and its neighbours.
            if [[ $command != ics && $position -eq 0 || $command == ics && $position -lt 2 ]]; then
                local year
                year=$(date +%Y)
                COMPREPLY=($(compgen -W "$((year - 1)) $year $((year + 1)) $((year + 2))" -- "$cur"))
            fi ;;
        count|after|is-rest|days)
            if [[ ($command == count || $command == days) && $position -lt 2 ||
                  ($command == after || $command == is-rest) && $position -eq 0 ]]; then
                # Each name as one word of the line: blanks, quotes and the
                # shell's other special characters escaped with a backslash.
                local name typed=${cur//\\/}
                COMPREPLY=()
                while IFS= read -r name; do
                    [[ $name == "$typed"* ]] || continue
                    COMPREPLY+=("$(sed 's/[][ \t\\"'\''$`!&;|<>(){}*?#~=%^,]/\\&/g' <<<"$name")")
                done < <(_quorvane_count_names)
            fi ;;
    esac
}
complete -F _quorvane_count quorvane-count
