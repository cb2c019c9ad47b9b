#!/bin/sh
# A stand-in for the desktop's text editor. It appends how it was called to
# $QUORVANE_FAKE_EDITOR_LOG ("pid N", "argc N", one "arg ..." line per
# argument, "end N" when done), then does to the file what
# $QUORVANE_FAKE_EDITOR_ACTION says:
#   none    closes without saving
#   append  saves the file with $QUORVANE_FAKE_EDITOR_LINE added
#   delete  deletes the file
#   wait    stays open until "<file>.release" exists (at most 60 s)
#   later   hands the file to "another window" and ends at once; that window
#           saves the line a second later
log=${QUORVANE_FAKE_EDITOR_LOG:?}
{
    echo "pid $$"
    echo "argc $#"
    for a in "$@"; do printf 'arg %s\n' "$a"; done
} >>"$log"
file=$1
case ${QUORVANE_FAKE_EDITOR_ACTION:-none} in
none) ;;
append) printf '%s\r\n' "$QUORVANE_FAKE_EDITOR_LINE" >>"$file" ;;
delete) rm -f -- "$file" ;;
wait)
    i=0
    while [ ! -e "$file.release" ] && [ $i -lt 600 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    ;;
later) (sleep 1 && printf '%s\r\n' "$QUORVANE_FAKE_EDITOR_LINE" >>"$file") >/dev/null 2>&1 & ;;
esac
echo "end $$" >>"$log"
