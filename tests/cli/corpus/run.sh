#!/usr/bin/env bash
# The command-line tool's answers over a fixed corpus: every command over the
# standard files and over every broken definition file of the tests, each
# case's standard output, standard error and exit status in one transcript.
#
#   run.sh record QUORVANE_COUNT   rewrites expected.txt from the tool as it is
#   run.sh check  QUORVANE_COUNT   fails unless the tool answers byte for byte
#                                  as expected.txt says
#
# The transcript names the source tree @SRC@ and the tool's folder @BIN@, and
# every iCalendar DTSTAMP (the time of the export) reads @NOW@, and its
# LAST-MODIFIED and SEQUENCE (from the rule files' modification time, which a
# checkout sets) read @RULES@. No case uses a
# named date that counts from today, so the transcript holds on any day.
set -euo pipefail

mode=${1:?record or check}
tool=$(realpath "${2:?path of quorvane-count}")
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
bin=$(dirname "$tool")
std=$src/resources
broken=$src/tests/data/broken
# The tool reads the locale from the environment; the shell need not know it.
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo; } 2>/dev/null
unset XDG_DATA_HOME XDG_CONFIG_HOME

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME"
transcript=$work/transcript.txt
: >"$transcript"

# case NAME STDIN ARG...: runs the tool once (STDIN a file, or - for none).
case_() {
    local name=$1 input=$2
    shift 2
    local status=0
    if [ "$input" = - ]; then
        "$tool" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
    else
        "$tool" "$@" <"$input" >"$work/out" 2>"$work/err" || status=$?
    fi
    {
        printf '=== %s:' "$name"
        printf ' %s' "$@"
        printf '\n--- stdout\n'
        cat "$work/out"
        printf '\n--- stderr\n'
        cat "$work/err"
        printf '\n--- exit %d\n' "$status"
    } >>"$transcript"
}

periods=$here/periods.csv
steps=$here/steps.csv

# Every command over one set of files; $@ names the files.
all_commands() {
    local tag=$1
    shift
    case_ "$tag count" - "$@" count 2026/1/1 2026/12/31
    case_ "$tag count json" - "$@" count 2026-05-06 2025/12/29 --json --count-start-day
    case_ "$tag count name" - "$@" count 誕生日 2026/1/1
    case_ "$tag list" - "$@" list 2026
    case_ "$tag after" - "$@" after 2026-12-25 10
    case_ "$tag after back" - "$@" after 2026/5/7 -3
    case_ "$tag check" - "$@" check
    case_ "$tag batch" "$periods" "$@" batch
    case_ "$tag batch json" "$periods" "$@" batch --json --count-start-day
    case_ "$tag batch after" "$steps" "$@" batch --after
    case_ "$tag ics" - "$@" ics 2026
    case_ "$tag ics all" - "$@" ics 2026 2027 --include-weekly --working-days
}

# The standard files, found as the program finds them (no settings file, no
# data folder: the files shipped beside the tool) and named by --data.
all_commands "shipped"
all_commands "standard" --data "$std"

# Each broken rule file in place of its standard one, then all four at once.
for file in Holiday Specialday Syunbun Syuubun; do
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$file")
    all_commands "broken $file" --data "$std" "--$lower" "$broken/$file.TXT"
done
all_commands "broken all" --data "$std" --holiday "$broken/Holiday.TXT" --specialday "$broken/Specialday.TXT" \
    --syunbun "$broken/Syunbun.TXT" --syuubun "$broken/Syuubun.TXT"
# A folder without Day.TXT.
all_commands "broken folder" --data "$broken"

# Named-date files: broken entries, CP932, comments, and one that is missing.
for day in "$here/Day-bad.TXT" "$src/tests/data/encodings/Day-cp932.TXT" "$src/tests/data/dialogs/Day-edit.TXT" \
    "$work/missing/Day.TXT"; do
    tag="day $(basename "$(dirname "$day")")/$(basename "$day")"
    case_ "$tag check" - --data "$std" --day "$day" check
    case_ "$tag count" - --data "$std" --day "$day" count 誕生日 創立記念日
    case_ "$tag count bad" - --data "$std" --day "$day" count bad 2026/1/1
    case_ "$tag count far" - --data "$std" --day "$day" count 遠い日 2026/1/1
    case_ "$tag after" - --data "$std" --day "$day" after 誕生日 1
    case_ "$tag batch" "$periods" --data "$std" --day "$day" batch
done
case_ "missing rule file" - --data "$std" --syunbun "$work/missing/Syunbun.TXT" count 2026/1/1 2026/1/2
case_ "missing rule file check" - --data "$std" --holiday "$work/missing/Holiday.TXT" check

# Date arguments and usage.
for date in 2026/1/1 2026/01/01 2026-1-1 2026-01-01 2026/2/29 2028/2/29 2026-02-30 1600/12/31 1601/1/1 \
    2999/12/31 3000/1/1 26/1/1 2026/1/1x "" 今日x 次の誕生日x; do
    case_ "date [$date]" - --data "$std" count "$date" 2026/6/30
done
case_ "list low" - --data "$std" list 1601
case_ "list high" - --data "$std" list 3000
case_ "list word" - --data "$std" list abc
case_ "after far" - --data "$std" after 2999/12/30 5
case_ "after word" - --data "$std" after 2026/1/1 x
case_ "ics reversed" - --data "$std" ics 2027 2026
case_ "ics word" - --data "$std" ics x
case_ "ics national" - --data "$std" ics 2026 --ignore-national
case_ "count national" - --data "$std" count 2026/1/1 2026/12/31 --ignore-national
case_ "batch input" - --data "$std" batch --input "$periods"
case_ "batch input missing" - --data "$std" batch --input "$work/missing/periods.csv"
case_ "batch input flag" - --data "$std" batch --input
case_ "batch after json era" "$steps" --data "$std" batch --after --json --era
case_ "batch after start day" "$steps" --data "$std" batch --after --count-start-day
case_ "no command" - --data "$std"
case_ "unknown command" - --data "$std" sum 1 2
case_ "unknown option" - --data "$std" count 2026/1/1 2026/1/2 --fast
case_ "too few" - --data "$std" count 2026/1/1
case_ "too many" - --data "$std" list 2026 2027
case_ "data flag" - --data
case_ "day flag" - count 2026/1/1 2026/1/2 --day
# Arguments as GNU tools take them.
case_ "end of options" - --data "$std" after -- 2026/5/7 -3
case_ "negative number" - --data "$std" after 2026/5/7 -3
case_ "option after end" - --data "$std" count 2026/1/1 -- --json
case_ "input equals" - --data="$std" batch --input="$periods"
case_ "input stdin" "$periods" --data "$std" batch --input -
case_ "unknown short option" - --data "$std" count 2026/1/1 2026/1/2 -x
case_ "flag with value" - --data "$std" count 2026/1/1 2026/1/2 --json=1
case_ "short help" - -h
case_ "help" - --help
case_ "version" - --version

# Paths of this machine become placeholders; the export time becomes @NOW@,
# the rule files' time @RULES@.
sed -e "s#$bin#@BIN@#g" -e "s#$work#@TMP@#g" -e "s#$src#@SRC@#g" -e 's/^DTSTAMP:[0-9TZ]*/DTSTAMP:@NOW@/' \
    -e 's/^LAST-MODIFIED:[0-9TZ]*/LAST-MODIFIED:@RULES@/' -e 's/^SEQUENCE:[0-9]*/SEQUENCE:@RULES@/' \
    "$transcript" >"$work/normalised.txt"

case $mode in
record)
    cp "$work/normalised.txt" "$here/expected.txt"
    ;;
check)
    if ! cmp -s "$here/expected.txt" "$work/normalised.txt"; then
        diff -u "$here/expected.txt" "$work/normalised.txt" | head -200 || true
        echo "quorvane-count no longer answers as tests/cli/corpus/expected.txt records" >&2
        exit 1
    fi
    ;;
*)
    echo "run.sh: record or check" >&2
    exit 2
    ;;
esac
