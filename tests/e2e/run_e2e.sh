#!/usr/bin/env bash
# Installs the program from a build folder, starts it under a virtual X
# server with a scratch HOME, and drives it as a user would: a search, the
# hidden export, the about and donation boxes, the close picture, and in a
# second run the system's close command. With a window manager named, the run
# happens under it (tests/run_under_wm.sh starts it), which frames the
# donation box, takes the focus clicks and sends the close command.
#
# usage: run_e2e.sh BUILD_DIR EXPECTED_EXPORT_PROGRAM [openbox|xfwm4|metacity|fluxbox]
# Exit 0 on success, 77 when Xvfb, xdotool, xprop, xwininfo (or the window
# manager) is missing, 1 on failure.
set -uo pipefail

readonly QUERY=house
readonly WAIT_SECONDS=20

if (($# < 2 || $# > 3)) || { (($# == 3)) && [[ ! $3 =~ ^(openbox|xfwm4|metacity|fluxbox)$ ]]; }; then
    echo "usage: $0 BUILD_DIR EXPECTED_EXPORT_PROGRAM [openbox|xfwm4|metacity|fluxbox]" >&2
    exit 2
fi

for tool in xdotool xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done

# Everything below needs a display: run it again on a virtual X server of its
# own, with that window manager managing the windows or with none.
if [[ -z ${LEXMOOR_E2E_DISPLAY_READY:-} ]]; then
    if (($# == 3)); then
        LEXMOOR_E2E_DISPLAY_READY=1 exec bash "$(dirname "$0")/../run_under_wm.sh" "$3" bash "$0" "$@"
    fi
    LEXMOOR_E2E_DISPLAY_READY=1 exec bash "$(dirname "$0")/../run_on_xvfb.sh" bash "$0" "$@"
fi

build_dir=$1
expected_program=$2
window_manager=${3:-}
app_pid=
on_fail=()   # a command that shows more about the failure, when set

fail() {
    echo "FAIL: $*" >&2
    ((${#on_fail[@]})) && "${on_fail[@]}" >&2
    exit 1
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-e2e.XXXXXX") || fail "cannot make a temporary folder"
cleanup() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        echo "killing the program (pid $app_pid), still running" >&2
        kill "$app_pid" 2>/dev/null
        sleep 1
        kill -9 "$app_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Polls a command every tenth of a second until it succeeds or the wait runs out.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "timed out after ${WAIT_SECONDS}s waiting for $what"
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        sleep 0.1
    done
}

# The one visible window of the program with this exact title.
window_named() {
    xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n 1
}
has_window() { [[ -n $(window_named "$1") ]]; }
has_no_window() { [[ -z $(window_named "$1") ]]; }

# A left click at a position in a window's client area.
click_in() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1 || fail "cannot click at $2,$3 in window $1"
}

# ---- install ----
prefix=$tmp/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install $build_dir failed"; }
[[ -x $prefix/bin/lexmoor ]] || fail "no $prefix/bin/lexmoor after installing"

"$expected_program" "$QUERY" >"$tmp/expected.txt" || fail "$expected_program $QUERY failed"
[[ -s $tmp/expected.txt ]] || fail "the store lists nothing for $QUERY"

# One window property as xprop prints it after " = ", e.g. "Donate" with the quotes.
property_of() {
    xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]* = //p'
}

# The outer frame of a window, "left top width height": its client area
# grown by the frame extents a window manager has set.
outer_frame() {
    local info extents
    info=$(xwininfo -id "$1") || return 1
    extents=$(property_of "$1" _NET_FRAME_EXTENTS)
    awk -v extents="${extents:-0, 0, 0, 0}" '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END {
            split(extents, e, ", ")   # left, right, top, bottom
            print x - e[1], y - e[3], w + e[1] + e[2], h + e[3] + e[4]
        }' <<<"$info"
}

# The program's exit status once it has ended by itself.
wait_for_end() {
    local what=$1 deadline=$((SECONDS + WAIT_SECONDS)) status
    while kill -0 "$app_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program did not end after $what"
        sleep 0.1
    done
    wait "$app_pid"
    status=$?
    app_pid=
    if ((status != 0)); then
        on_fail=(cat "$tmp/app.log")
        fail "the program ended with status $status after $what"
    fi
    echo "the program ended with status 0 after $what"
}

main_has_focus() { [[ $(xdotool getwindowfocus) == "$main" ]]; }

# ---- start ----
home=$tmp/home
runtime=$tmp/runtime
mkdir -p "$home" "$runtime" && chmod 700 "$runtime"
start_program() {
    HOME=$home XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$prefix/bin/lexmoor" >>"$tmp/app.log" 2>&1 &
    app_pid=$!
    wait_for "the main window" has_window Lexmoor
    main=$(window_named Lexmoor)
    echo "main window $main, pid $app_pid${window_manager:+, under $window_manager}"
    if [[ -n $window_manager ]]; then
        # A user gives the window the focus by clicking into it; the window
        # manager activates it. The search box has the focus at start.
        # The pointer may still stand there from the last run, and a synced
        # move to where it already is waits for a motion that never comes.
        xdotool mousemove 0 0 || fail "cannot move the pointer"
        click_in "$main" 60 66
        wait_for "the main window to have the focus" main_has_focus
    else
        # No window manager runs here, so give the window the keyboard focus directly.
        xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
    fi
}
start_program

# ---- search and export ----
# The search box has the focus at start.
xdotool type --delay 30 "$QUERY" || fail "cannot type $QUERY"
xdotool key Return || fail "cannot press Enter"
export_file=$home/indonesian.txt
click_in "$main" 40 110   # the "S&earch Result :" label
wait_for "the export $export_file" test -f "$export_file"
on_fail=(diff "$tmp/expected.txt" "$export_file")
wait_for "the export to match the store's list for $QUERY" cmp -s "$tmp/expected.txt" "$export_file"
on_fail=()
echo "export matches: $(wc -l <"$export_file") lines for $QUERY"

# ---- about box ----
click_in "$main" 585 54   # the "About" button
wait_for "the about box" has_window About
about=$(window_named About)
title=$(property_of "$about" _NET_WM_NAME)
[[ $title == '"About"' ]] || fail "the about box is titled $title, not \"About\""
xdotool getwindowgeometry "$about"
click_in "$about" 181 329   # its "Close" button
wait_for "the about box to close" has_no_window About
echo "about box opened and closed"

# ---- donation box ----
click_in "$main" 672 56   # the "Donate" button
wait_for "the donation box" has_window Donate
donate=$(window_named Donate)
title=$(property_of "$donate" _NET_WM_NAME)
[[ $title == '"Donate"' ]] || fail "the donation box is titled $title, not \"Donate\""
read -r main_x main_y main_w main_h < <(outer_frame "$main")
centred_over_main() {
    local x y w h
    read -r x y w h < <(outer_frame "$donate")
    ((x == main_x + (main_w - w) / 2 && y == main_y + (main_h - h) / 2))
}
on_fail=(outer_frame "$donate")
wait_for "the donation box's outer frame to be centred over $main_x $main_y $main_w $main_h" centred_over_main
on_fail=()
echo "donation box titled $title, frame $(outer_frame "$donate") centred over the main window"
click_in "$donate" 204 124   # its "Close" button
wait_for "the donation box to close" has_no_window Donate

# ---- close ----
click_in "$main" 719 15   # the close picture
wait_for_end "the close picture was clicked"

# ---- the system's close command ----
# Under a window manager its close key sends the window the close request:
# Alt+F4 in the packaged settings of all four (openbox's rc.xml, xfwm4's
# xfconf shortcuts, metacity's gsettings, fluxbox's keys). With none, the
# window is destroyed from outside.
start_program
if [[ -n $window_manager ]]; then
    xdotool key --clearmodifiers alt+F4 || fail "cannot press Alt+F4"
    wait_for_end "the window manager's close command (Alt+F4)"
    start_program
fi
xdotool windowclose "$main" || fail "cannot close window $main"
wait_for_end "the window was closed from outside (xdotool windowclose)"
echo "PASS"
