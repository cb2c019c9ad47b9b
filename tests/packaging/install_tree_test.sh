#!/usr/bin/env bash
# The installed program: installs the build into a temporary DESTDIR under a
# prefix other than the configured one, checks the tree, validates the desktop
# entry and the AppStream data, compares the installed quorvane-count with the
# build tree's from another working folder and an empty HOME, completes
# named dates with the bash completion, starts the installed quorvane once
# under a private X server, and runs lintian on the .deb that cpack makes of
# this build.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'kill $xvfb_pid $app_pid 2>/dev/null; rm -rf "$work"' EXIT
xvfb_pid="" app_pid=""
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "--- $*"; }

prefix=/opt/quorvane-relocated
root=$work/root
tree=$root$prefix
# The shell and its tools in a locale every machine has; the programs in Japanese.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Asia/Tokyo
ja=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR

step "install into DESTDIR=$root, prefix $prefix"
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

# The library folder the build was configured with (lib, or lib/<triplet> under /usr).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=(
    bin/quorvane bin/quorvane-count "$libdir/quorvane/quorvane-page.so"
    share/quorvane/Day.TXT share/quorvane/Holiday.TXT share/quorvane/Specialday.TXT
    share/quorvane/Syunbun.TXT share/quorvane/Syuubun.TXT
    share/applications/com.kelmbrat.Quorvane.desktop
    share/metainfo/com.kelmbrat.Quorvane.metainfo.xml
    share/icons/hicolor/16x16/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/32x32/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/48x48/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/64x64/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/128x128/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/256x256/apps/com.kelmbrat.Quorvane.png
    share/icons/hicolor/scalable/apps/com.kelmbrat.Quorvane.svg
    share/man/man1/quorvane.1.gz share/man/man1/quorvane-count.1.gz
    share/man/ja/man1/quorvane.1.gz share/man/ja/man1/quorvane-count.1.gz
    share/lintian/overrides/quorvane
    share/bash-completion/completions/quorvane-count
    share/doc/quorvane/copyright share/doc/quorvane/changelog.Debian.gz
)
[ -f "$source/resources/guide.html" ] && expected+=(share/doc/quorvane/guide.html share/doc-base/quorvane)
step "the tree"
for f in "${expected[@]}"; do
    [ -f "$tree/$f" ] || fail "missing $f"
done
[ -x "$tree/bin/quorvane" ] && [ -x "$tree/bin/quorvane-count" ] || fail "programs not executable"
for size in 16 32 48 64 128 256; do
    file -b "$tree/share/icons/hicolor/${size}x${size}/apps/com.kelmbrat.Quorvane.png" | grep -q "PNG image data, $size x $size," ||
        fail "icon ${size}x${size} is not a $size-pixel PNG"
done
xmllint --noout "$tree/share/icons/hicolor/scalable/apps/com.kelmbrat.Quorvane.svg" 2>/dev/null ||
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
        "$tree/share/icons/hicolor/scalable/apps/com.kelmbrat.Quorvane.svg" || fail "SVG icon is not well-formed"

step "desktop entry and AppStream data"
desktop=$tree/share/applications/com.kelmbrat.Quorvane.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$tree/share/metainfo/com.kelmbrat.Quorvane.metainfo.xml" || fail "appstreamcli validate"
grep -qx 'Categories=Office;Calendar;' "$desktop" || fail "categories"
grep -qx 'Name\[ja\]=.*' "$desktop" && grep -qx 'Comment\[ja\]=.*' "$desktop" || fail "Japanese name and comment"

step "manual pages"
for page in quorvane quorvane-count; do
    # (A terminal font table without Japanese glyphs is no fault of the page.)
    out=$(MANWIDTH=80 man --warnings -l "$tree/share/man/man1/$page.1.gz" 2>&1 >/dev/null |
          grep -v "can't find special character")
    [ -z "$out" ] || fail "man $page warns: $out"
    MANWIDTH=80 man -l "$tree/share/man/man1/$page.1.gz" 2>/dev/null | grep -q 'EXIT STATUS' || fail "man $page has no exit statuses"
    # The Japanese page beside it (groff cannot break lines of Japanese text
    # and says so: its warnings are no fault of the page).
    MANWIDTH=80 man -l "$tree/share/man/ja/man1/$page.1.gz" 2>/dev/null | grep -q '終了ステータス' ||
        fail "man -L ja $page has no exit statuses"
done

step "installed quorvane-count against the build tree's, from another folder with an empty HOME"
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
# A definition file in the working folder must not be read.
printf '1/1,元日,1949-2999\r\n5/5,作業フォルダの祝日,1949-2999\r\n' >"$elsewhere/Holiday.TXT"
run() { # HOME PROGRAM ARGS... -> prints exit status, output and errors
    local home=$1; shift
    mkdir -p "$home"
    (cd "$elsewhere" && HOME=$home "${ja[@]}" "$@" >"$work/out" 2>"$work/err"; echo "status $?"; cat "$work/out"; echo "errors:"; cat "$work/err")
}
for args in "count 2026/1/1 2026/12/31 --count-start-day" "count 2027/4/1 2026/4/1 --json" "list 2027" "check" \
            "after 2026-12-25 10"; do
    # shellcheck disable=SC2086
    installed=$(run "$work/home-installed-$RANDOM" "$tree/bin/quorvane-count" $args)
    # shellcheck disable=SC2086
    built=$(run "$work/home-built-$RANDOM" "$build/bin/quorvane-count" $args)
    if [ "$installed" != "$built" ]; then
        fail "quorvane-count $args differs"; diff <(echo "$built") <(echo "$installed") | head -20
    fi
    case "$installed" in "status 0"*) ;; *) fail "quorvane-count $args: $installed" ;; esac
done
listing=$(run "$work/home-x" "$tree/bin/quorvane-count" list 2026)
grep -q '作業フォルダの祝日' <<<"$listing" && fail "read Holiday.TXT from the working folder"
counted=$(run "$work/home-x" "$tree/bin/quorvane-count" count 2026/1/1 2026/12/31)
grep -qx '休日： 124日（34%）' <<<"$counted" || fail "the installed tool did not count by the shipped files: $counted"

# calendar loads its drawing module from the library folder, found from the
# tool's own folder; no display.
page=$(cd "$elsewhere" && HOME=$work/home-page env -u DISPLAY -u WAYLAND_DISPLAY "${ja[@]}" \
       "$tree/bin/quorvane-count" calendar 2027 --output "$work/page.pdf" 2>&1) || fail "installed calendar: $page"
[ -z "$page" ] || fail "installed calendar printed: $page"
pdftotext "$work/page.pdf" - 2>/dev/null | grep -q '2027年 年間カレンダー（令和9年）' || fail "installed calendar's page has no title"

step "bash completion"
completion=$tree/share/bash-completion/completions/quorvane-count
complete_line() { # HOME WORDS... (the last one is being completed)
    local home=$1; shift
    HOME=$home PATH=$tree/bin:$PATH bash -c '
        [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
        if ! declare -F _init_completion >/dev/null; then
            _init_completion() { words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; }
            _filedir() { :; }
        fi
        . "$0"
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _quorvane_count
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' "$completion" "$@"
}
got=$(complete_line "$work/home-c1" quorvane-count c | sort | tr '\n' ' ')
[ "$got" = "calendar check count " ] || fail "commands: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count count --j | tr '\n' ' ')
[ "$got" = "--json " ] || fail "options: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count list --e | tr '\n' ' ')
[ "$got" = "--era " ] || fail "list options: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count batch --a | tr '\n' ' ')
[ "$got" = "--after " ] || fail "batch options: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count batch --after --c | tr '\n' ' ')
[ -z "$got" ] || fail "batch --after offers --count-start-day: '$got'"
# Named dates come from the shipped Day.TXT when the user has none ...
got=$(complete_line "$work/home-c1" quorvane-count count 今 | sort | tr '\n' '|')
[ "$got" = "今年の元旦|今年の大晦日|今日|" ] || fail "named dates from the shipped Day.TXT: '$got'"
# ... and from the user's own Day.TXT (here CP932) when it is there.
mkdir -p "$work/home-c2/.local/share/KELMBRAT/Quorvane"
printf '今日,Today\r\n締め日 月末,2026/12/31 # 月末\r\n締切,2027/1/15\r\n' | iconv -f UTF-8 -t CP932 \
    >"$work/home-c2/.local/share/KELMBRAT/Quorvane/Day.TXT"
got=$(complete_line "$work/home-c2" quorvane-count count 今日 締 | sort | tr '\n' '|')
# A name with a blank is one word of the line: escaped.
[ "$got" = "締め日\\ 月末|締切|" ] || fail "named dates from the user's Day.TXT: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count list "" | tr '\n' ' ')
[ "$got" = "$(( $(date +%Y) - 1 )) $(date +%Y) $(( $(date +%Y) + 1 )) $(( $(date +%Y) + 2 )) " ] || fail "years for list: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count batch --input=x --a | tr '\n' ' ')
[ "$got" = "--after " ] || fail "an option after --input=FILE: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count calendar 2027 --paper "" | tr '\n' ' ')
[ "$got" = "a4 a3 " ] || fail "paper sizes: '$got'"
got=$(complete_line "$work/home-c1" quorvane-count calendar --fi | tr '\n' ' ')
[ "$got" = "--fiscal " ] || fail "calendar options: '$got'"
got=$(complete_line "$work/home-c2" quorvane-count count 今日 締切 "" | tr '\n' '|')
[ -z "$got" ] || fail "a third date offered: '$got'"

step "installed quorvane from the desktop entry's command, under a private X server"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
home=$work/home-gui
mkdir -p "$home"
exec 3< <(Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>&1 >/dev/null 2>&1 & echo "pid $!")
read -r _ xvfb_pid <&3
read -r -t 30 display <&3 || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=:$display
(cd "$elsewhere" && HOME=$home PATH=$tree/bin:$PATH QT_QPA_PLATFORM=xcb exec "${ja[@]}" $exec_line) >"$work/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --class '^Quorvane$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 $app_pid 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "the installed quorvane showed no window"; cat "$work/app.log"
else
    title=$(xprop -id "$window" _NET_WM_NAME)
    [ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Quorvane - 期間内の平日・休日を数える"' ] || fail "window title: $title"
    wmclass=$(xprop -id "$window" WM_CLASS)
    startup=$(sed -n 's/^StartupWMClass=//p' "$desktop")
    [ "$wmclass" = "WM_CLASS(STRING) = \"quorvane\", \"$startup\"" ] || fail "WM_CLASS $wmclass does not match StartupWMClass=$startup"
    for f in Day.TXT Holiday.TXT Specialday.TXT Syunbun.TXT Syuubun.TXT; do
        cmp -s "$home/.local/share/KELMBRAT/Quorvane/$f" "$tree/share/quorvane/$f" || fail "first-run copy of $f"
    done
    [ -e "$elsewhere/Quorvane.INI" ] && fail "wrote into the working folder"
fi
kill $app_pid 2>/dev/null; wait $app_pid 2>/dev/null
kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null
app_pid="" xvfb_pid=""

step "the .deb of this build"
# A build folder is nobody's package: unless it was configured with a
# maintainer's address (scripts/package does so), the test's .deb names a
# reserved one, so that lintian judges the package and not the folder.
maintainer=$(sed -n 's/^QUORVANE_PACKAGE_MAINTAINER:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$maintainer" in
    *"<"*"@"*">") contact=() ;;
    *) contact=(-D "CPACK_DEBIAN_PACKAGE_MAINTAINER=Quorvane test build <quorvane-test@example.org>") ;;
esac
if ! (cd "$build" && cpack -G DEB -B "$work/deb" "${contact[@]}" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log"; fail "cpack"
else
    deb=$(ls "$work"/deb/quorvane_*.deb)
    dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' >"$work/depends"
    for p in fonts-noto-cjk qt6-translations-l10n shared-mime-info qt6-qpa-plugins libqt6widgets6 libqt6gui6 libglib2.0-0; do
        grep -qx "$p" "$work/depends" || fail ".deb does not depend on $p"
    done
    # The same files as the install tree, under /usr.
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort >"$work/deb-files"
    printf '%s\n' "${expected[@]}" | sort >"$work/expected-files"
    diff "$work/expected-files" "$work/deb-files" || fail "the .deb's files differ from the expected tree"
    # lintian: no error. Tags a test build earns and a release build does not
    # (sanitizers, no hardening flags) are only warnings or information.
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
fi

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
